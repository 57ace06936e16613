/** Share of the frame a whole-dot size may leave empty before the inspector says so. */
export const UNUSED_LIMIT = 0.1;

export interface PrintedSizeInputs {
  kind: "barcode" | "qrcode";
  /** The frame's width in mm (a QR code's size); absent: the barcode has no width to keep to. */
  frameMm: number | null;
  rotation: number;
  /** The printed ink in dots as it stands on the label, at the printer's dots per mm. */
  inkWidth: number;
  inkHeight: number;
  dotsPerMm: number;
}

const mmText = (mm: number) => String(Math.round(mm * 10) / 10);

/**
 * What the inspector says of a barcode's or QR code's printed width: whole dots leave
 * more than a tenth of the frame empty, or the symbol is wider than its frame even at
 * one dot. Null when it fills its frame.
 */
export function printedSizeWarning(i: PrintedSizeInputs): string | null {
  if (i.frameMm === null || !(i.frameMm > 0) || i.inkWidth <= 0) return null;
  const across = i.rotation === 90 || i.rotation === 270;
  const printedMm = (across ? i.inkHeight : i.inkWidth) / i.dotsPerMm;
  if (printedMm > i.frameMm + 1 / i.dotsPerMm) return `Prints ${mmText(printedMm)} mm wide: wider than its frame even at 1 dot`;
  if (printedMm < i.frameMm * (1 - UNUSED_LIMIT)) return `Prints ${mmText(printedMm)} mm wide: the nearest whole-dot size`;
  return null;
}
