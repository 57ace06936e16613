// The box a white-on-black text turns over, in mm, as the host works it out: the
// text's own box, grown to what its lines take in the printer's font.

const DOTS_PER_MM = 8;

/** Character cell (width, height) and line step, in dots, of each font size as printed. */
const CELLS: Readonly<Record<string, [number, number, number]>> = {
  "1": [8, 12, 16],
  "2": [12, 20, 24],
  "3": [16, 24, 30],
  "4": [32, 48, 76],
  "5": [48, 64, 104],
};

const finite = (v: unknown) => (typeof v === "number" && Number.isFinite(v) && v > 0 ? v : 0);

export function reversedBoxMm(el: Record<string, unknown>): { w: number; h: number } {
  let w = finite(el.width);
  let h = finite(el.height);
  const printerFont = el.fontFamily === undefined || el.fontFamily === null || el.fontFamily === "printer";
  const content = typeof el.content === "string" ? el.content : "";
  if (printerFont && content !== "") {
    const key = typeof el.fontSize === "string" ? el.fontSize : "2";
    const [cw, ch, step] = CELLS[key] ?? CELLS["2"];
    const lines = content.replace(/\r\n/g, "\n").replace(/\n$/, "").split("\n");
    const widest = Math.max(...lines.map((l) => l.length));
    w = Math.max(w, (widest * cw) / DOTS_PER_MM);
    h = Math.max(h, ((lines.length - 1) * step + ch) / DOTS_PER_MM);
  }
  return { w, h };
}
