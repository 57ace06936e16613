// The box a white-on-black text turns over, in mm, as the host works it out: the
// text's own box, grown to what its lines take in the printer's font.

import { printedLines, printerFont } from "./printerFont";

const DOTS_PER_MM = 8;

const finite = (v: unknown) => (typeof v === "number" && Number.isFinite(v) && v > 0 ? v : 0);

export function reversedBoxMm(el: Record<string, unknown>): { w: number; h: number } {
  let w = finite(el.width);
  let h = finite(el.height);
  const printerFace = el.fontFamily === undefined || el.fontFamily === null || el.fontFamily === "printer";
  const lines = printedLines(typeof el.content === "string" ? el.content : "");
  if (printerFace && lines.length > 0) {
    const font = printerFont(el.fontSize);
    const widest = Math.max(...lines.map((l) => l.length));
    w = Math.max(w, (widest * font.width) / DOTS_PER_MM);
    h = Math.max(h, ((lines.length - 1) * font.step + font.cell) / DOTS_PER_MM);
  }
  return { w, h };
}
