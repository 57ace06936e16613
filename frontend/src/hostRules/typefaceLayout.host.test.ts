// The canvas lays out a text in a typeface itself until the host's dots come: its lines
// wrapped to the box, aligned, one line height apart. The host's dots for the same text
// (`render_elements`) must show the same lines at the same places. The face is DejaVu Sans
// Mono and the text is words of "H", so the host's dots read back exactly: each H is one
// blob of ink, a whole number of advances from the one before.
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { describe, expect, it } from "vitest";
import { hostBuilt, invokeHost } from "../test/host";
import { type TextAlign, alignOf, emPxForPoints, layoutTypefaceText, sizePtOf } from "./typefaceLayout";

interface PngData {
  width: number;
  height: number;
  data: Uint8Array;
}
const { PNG } = createRequire(import.meta.url)("pngjs") as { PNG: { sync: { read: (b: Uint8Array) => PngData } } };

const FACE = "DejaVu Sans Mono";
const FACE_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const DOTS_PER_MM = 8;

/** The face's em, ascent, descent and (fixed) advance in font units, read from the file. */
function faceUnits() {
  const ttf = readFileSync(FACE_FILE);
  const tables = new Map<string, number>();
  for (let i = 0; i < ttf.readUInt16BE(4); i++) {
    const at = 12 + 16 * i;
    tables.set(ttf.toString("latin1", at, at + 4), ttf.readUInt32BE(at + 8));
  }
  const head = tables.get("head") ?? 0;
  const hhea = tables.get("hhea") ?? 0;
  const post = tables.get("post") ?? 0;
  return {
    em: ttf.readUInt16BE(head + 18),
    ascent: ttf.readInt16BE(hhea + 4),
    descent: -ttf.readInt16BE(hhea + 6),
    lineGap: ttf.readInt16BE(hhea + 8),
    advance: ttf.readUInt16BE(hhea + 10),
    fixedPitch: ttf.readUInt32BE(post + 12) !== 0,
  };
}

interface ReadLine {
  /** The line's text, read from its blobs: "H" for each, a space for each advance without one. */
  text: string;
  /** Left edge of the first blob, dots. */
  left: number;
  /** The row under the line's ink: its baseline. */
  baseline: number;
}

/** The lines of H's in a 1-bit PNG of ink on clear paper, top to bottom. */
function readLines(png: PngData, advance: number): ReadLine[] {
  const ink = (x: number, y: number) => png.data[(y * png.width + x) * 4 + 3] > 127 && png.data[(y * png.width + x) * 4] < 128;
  const rows = Array.from({ length: png.height }, (_, y) => Array.from({ length: png.width }, (_, x) => ink(x, y)).some(Boolean));
  const lines: ReadLine[] = [];
  for (let y = 0; y < png.height; y++) {
    if (!rows[y] || (y > 0 && rows[y - 1])) continue;
    let end = y;
    while (end < png.height && rows[end]) end++;
    const columns = Array.from({ length: png.width }, (_, x) => {
      for (let r = y; r < end; r++) if (ink(x, r)) return true;
      return false;
    });
    const starts = columns.flatMap((on, x) => (on && (x === 0 || !columns[x - 1]) ? [x] : []));
    let text = "H";
    for (let i = 1; i < starts.length; i++) text += " ".repeat(Math.round((starts[i] - starts[i - 1]) / advance) - 1) + "H";
    lines.push({ text, left: starts[0], baseline: end });
  }
  return lines;
}

const units = existsSync(FACE_FILE) ? faceUnits() : null;

const CASES: [content: string, widthMm: number, align: string | undefined, sizePt: number | undefined][] = [
  ["HH HHHH H HHHHH HHH HH HHHHHH H", 30, "left", 10],
  ["HH HHHH H HHHHH HHH HH HHHHHH H", 30, "right", 10],
  ["HH HHHH H HHHHH HHH HH HHHHHH H", 30, "center", 10],
  ["HH HHHH H HHHHH HHH HH HHHHHH H", 30, "justify", 10],
  ["HH HHHH H HHHHH HHH", 30.5, undefined, undefined],
  ["HHHHHHHHHHHHHHHHHHHHHHHHHHHHHH HH", 20, "right", 12],
  ["HH  HHH   HHHH    H HH HHH HHHH", 17.5, "left", 10],
  ["HHH HH\nH HHHHHHHHHH HH\n\nHH HHHH", 24, "center", 9],
  ["HHH HH\r\nHH  ", 24, "right", 14],
  ["HH HHHH H HHHHH HHH HH", 0, "right", 10],
];

describe.skipIf(!hostBuilt || !units?.fixedPitch)("a text in a typeface is laid out as the host lays it out", () => {
  it.each(CASES)("%j in %f mm, %s, %s pt", async (content, widthMm, align, sizePt) => {
    if (!units) return;
    const element = {
      id: "t",
      type: "text",
      x: 2,
      y: 2,
      content,
      fontSize: "2",
      bold: false,
      width: widthMm,
      height: 10,
      fontFamily: FACE,
      ...(align === undefined ? {} : { align }),
      ...(sizePt === undefined ? {} : { fontSizePt: sizePt }),
    };
    const answer = await invokeHost<{ elements: { png?: string }[] }>("render_elements", {
      document: { size: { name: "t", width: 100, height: 80 }, elements: [element] },
    });
    if (!answer.ok) throw new Error(answer.error);
    const png = answer.value.elements[0].png;
    if (!png) throw new Error("the host drew nothing");

    // The canvas's layout, at one px a dot, measured in the face's own advances.
    const em = emPxForPoints(sizePtOf(element.fontSizePt), DOTS_PER_MM);
    const advance = (units.advance * em) / units.em;
    const metrics = { ascent: (units.ascent * em) / units.em, descent: ((units.descent + units.lineGap) * em) / units.em };
    const width = Math.round(widthMm * DOTS_PER_MM);
    const laid = layoutTypefaceText(content, width, alignOf(element.align) as TextAlign, metrics, (t) => Array.from(t).length * advance);
    const ours = laid.lines.flatMap((line) => {
      const lead = line.text.length - line.text.trimStart().length;
      return line.text.trim() === "" ? [] : [{ text: line.text.trim(), left: line.x + lead * advance, baseline: line.baseline }];
    });

    const host = readLines(PNG.sync.read(Buffer.from(png, "base64")), advance);
    expect(host.map((l) => l.text)).toEqual(ours.map((l) => l.text));
    // Places relative to the first line's: the host's dots start at its ink.
    const at = (lines: { left: number; baseline: number }[]) => lines.map((l) => [l.left - lines[0].left, l.baseline - lines[0].baseline]);
    for (const [[hx, hy], [ox, oy]] of at(host).map((h, i) => [h, at(ours)[i]])) {
      expect(Math.abs(hx - ox)).toBeLessThanOrEqual(1);
      expect(Math.abs(hy - oy)).toBeLessThanOrEqual(1);
    }
  });
});
