// Where a text's lines land on paper. A line holding any character from U+0080 up
// prints as a picture the host draws with the bundled DejaVu Sans at the printer
// font's cell height, so the canvas draws it the same way at the same size. A text
// of plain ASCII lines keeps the canvas's own drawing; in a mixed text its plain
// lines keep the canvas's face at the printed cell height, so no line runs into the next.

import { isGraphicLine, printedLines, printerFont } from "../../hostRules/printerFont";

const DOTS_PER_MM = 8;

// DejaVu Sans: 2048 units per em, ascent 1901 and descent 483. The host fits
// ascent + descent to the cell height.
const EM_UNITS = 2048;
const ASCENT_UNITS = 1901;
const CELL_UNITS = 2384;

export interface PrintedLine {
  text: string;
  /** Drawn as the host draws it, in the bundled face; otherwise in the canvas's own face. */
  graphic: boolean;
  /** Top of the line's cell below the element's top, px. */
  top: number;
  /** Font size (em) in px; a plain line's is its cell height, drawn from its top. */
  emPx: number;
  /** Baseline below the line's top, px; graphic lines only (others are drawn from their top). */
  baseline: number;
  /** Cell height in px. */
  cellPx: number;
}

/**
 * The lines of a text at p px per mm, each at its printed place, or null when every
 * line is plain ASCII (such a text keeps its drawing in one piece).
 */
export function printedTextLayout(content: string, fontSize: unknown, p: number): PrintedLine[] | null {
  const lines = printedLines(content);
  if (!lines.some(isGraphicLine)) return null;
  const font = printerFont(fontSize);
  const dot = p / DOTS_PER_MM;
  const cellPx = font.cell * dot;
  return lines.map((text, i) => {
    const graphic = isGraphicLine(text);
    return {
      text,
      graphic,
      top: i * font.step * dot,
      emPx: graphic ? (cellPx * EM_UNITS) / CELL_UNITS : cellPx,
      baseline: graphic ? (cellPx * ASCENT_UNITS) / CELL_UNITS : 0,
      cellPx,
    };
  });
}
