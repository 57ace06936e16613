// Where the lines of a text in a typeface land, as the host lays them out: lines split
// at "\n", each wrapped to the element's width at spaces (a word wider than the width
// broken between characters), aligned within the width, one line height apart, the
// first baseline one ascent below the top. Pure: the face is only seen through `measure`.

import { printedLines } from "./printerFont";

export type TextAlign = "left" | "center" | "right";

/** The drawn width of a text in the face, px. */
export type Measure = (text: string) => number;

export interface FaceMetrics {
  /** Above the baseline, px. */
  ascent: number;
  /** Below the baseline, px (positive). */
  descent: number;
}

export interface LaidLine {
  text: string;
  /** Left end of the line from the element's left, px. */
  x: number;
  /** Baseline below the element's top, px. */
  baseline: number;
  width: number;
}

export interface TypefaceLayout {
  lines: LaidLine[];
  lineHeight: number;
  /** The widest line, px. */
  width: number;
  /** All lines, top of the first to the bottom of the last, px. */
  height: number;
}

const MM_PER_PT = 25.4 / 72;

const DEFAULT_SIZE_PT = 10;

/** A typeface's size in points as the host reads it: 10 when it is no number, else within 1 .. 1000. */
export function sizePtOf(v: unknown): number {
  return typeof v === "number" && !Number.isNaN(v) ? Math.min(1000, Math.max(1, v)) : DEFAULT_SIZE_PT;
}

/** The em of a size in points at p px per mm. */
export const emPxForPoints = (sizePt: number, p: number) => sizePt * MM_PER_PT * p;

/** An align value as the host reads it: anything else is left. */
export function alignOf(v: unknown): TextAlign {
  return v === "center" || v === "right" ? v : "left";
}

/** Control characters print nothing; line breaks (and a "\r" before one) stay for the split. */
export function withoutControls(content: string): string {
  return content.replace(/\r(?!\n)|[\u0000-\u0009\u000b\u000c\u000e-\u001f\u007f]/g, "");
}

/** One line of content wrapped to `width` px; no wrapping without a width. */
export function wrapLine(line: string, width: number, measure: Measure): string[] {
  if (!(width > 0)) return [line];
  const out: string[] = [];
  let current = "";
  // A line just broken drops the spaces that follow the break.
  let fresh = true;
  for (const word of line.split(" ")) {
    if (fresh) {
      if (word === "" && out.length > 0) continue;
      current = word;
      fresh = false;
    } else {
      const tried = `${current} ${word}`;
      if (measure(tried) <= width) {
        current = tried;
        continue;
      }
      out.push(current.trimEnd());
      if (word === "") {
        current = "";
        fresh = true;
        continue;
      }
      current = word;
    }
    // A word wider than the width goes in pieces, as many characters as fit (at least one).
    while (measure(current) > width) {
      const chars = Array.from(current);
      if (chars.length < 2) break;
      let n = 1;
      while (n < chars.length - 1 && measure(chars.slice(0, n + 1).join("")) <= width) n++;
      out.push(chars.slice(0, n).join(""));
      current = chars.slice(n).join("");
    }
  }
  out.push(fresh ? "" : current);
  return out;
}

/** Lays out `content` in a face of the given metrics; `width` 0 (or less) means no wrapping and left alignment. */
export function layoutTypefaceText(content: string, width: number, align: TextAlign, metrics: FaceMetrics, measure: Measure): TypefaceLayout {
  const lineHeight = metrics.ascent + metrics.descent;
  const texts = printedLines(withoutControls(content)).flatMap((line) => wrapLine(line, width, measure));
  let widest = 0;
  const lines = texts.map((text, i) => {
    const w = measure(text);
    widest = Math.max(widest, w);
    // A line wider than the box starts at its left edge whatever the alignment.
    const room = width > 0 ? Math.max(0, width - w) : 0;
    const x = align === "center" ? room / 2 : align === "right" ? room : 0;
    return { text, x, baseline: metrics.ascent + i * lineHeight, width: w };
  });
  return { lines, lineHeight, width: widest, height: lines.length * lineHeight };
}
