import { numberField, textField } from "../elementFields";
import { roundHalfUp } from "../units";

/** Pixels per millimetre of the print preview for a W x H mm label. */
export function printPreviewScale(width: unknown, height: unknown): number {
  const w = numberField(width, 0);
  const h = numberField(height, 0);
  // A page without a usable size draws at the largest scale rather than at none.
  return Math.min(w > 0 ? 260 / w : 2.5, h > 0 ? 290 / h : 2.5, 2.5);
}

// 3.78 px per mm is 100 %.
export function scalePercent(scale: number): number {
  return roundHalfUp((scale / 3.78) * 100);
}

/** The badge over the preview, also shown in the dialog's header. */
export function scaleBadgeText(scale: number): string {
  return `${scalePercent(scale)}% scale`;
}

/** The text size in px for a fontSize, looked up by its text. */
export function previewFontPx(fontSize: unknown, scale: number): number {
  switch (textField(fontSize)) {
    case "1":
      return Math.max(7, roundHalfUp(1.9 * scale));
    case "2":
      return Math.max(8.5, roundHalfUp(2.5 * scale));
    case "3":
      return Math.max(10, roundHalfUp(3.3 * scale));
    case "4":
      return Math.max(12, roundHalfUp(4.4 * scale));
    case "5":
      return Math.max(15, roundHalfUp(5.8 * scale));
    default:
      return roundHalfUp(2.5 * scale);
  }
}

/** Stroke of a line or a box border, px: thickness (2 when missing or 0) in quarter millimetres. */
export function previewStrokePx(thickness: unknown, scale: number): number {
  const t = numberField(thickness, 2) || 2;
  return Math.max(1, roundHalfUp((t * scale) / 4));
}
