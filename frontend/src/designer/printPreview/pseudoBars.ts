import { textField } from "../elementFields";

/**
 * Bar and gap widths that imitate a barcode without encoding anything: the
 * same content always gives the same 45 widths, bars at even positions.
 */
export function pseudoBarWidths(content: unknown): number[] {
  const text = textField(content) || "12345678";
  let h = 0;
  for (let i = 0; i < text.length; i++) h = (Math.imul(h, 31) + text.charCodeAt(i)) | 0;
  let s = Math.abs(h) || 982341;
  const widths = [2, 1, 2, 1];
  for (let i = 0; i < 38; i++) {
    widths.push((s % 3) + 1);
    s = (s * 16807) % 2147483647;
  }
  widths.push(2, 1, 3);
  return widths;
}

/** The bars as rectangles in pattern units (the pattern is 30 units high). */
export function pseudoBarRects(widths: readonly number[]): { x: number; width: number }[] {
  const rects: { x: number; width: number }[] = [];
  let x = 0;
  widths.forEach((w, i) => {
    if (i % 2 === 0) rects.push({ x, width: w });
    x += w;
  });
  return rects;
}
