import { numberField } from "../elementFields";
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
