// Millimetres stay millimetres until they are drawn; every conversion and
// rounding of the designer goes through here.

/** Rounds halves towards positive infinity: 1.5 -> 2, -2.5 -> -2. */
export function roundHalfUp(v: number): number {
  return Math.floor(v + 0.5);
}

/** Rounds to 0.1 mm, halves upwards. */
export function round1(v: number): number {
  return roundHalfUp(v * 10) / 10;
}

/** Canvas pixels per millimetre at 100 %. */
export const PX_PER_MM = 4;

export function pxPerMm(zoom: number): number {
  return PX_PER_MM * zoom;
}

export function mmToPx(mm: number, zoom: number): number {
  return mm * pxPerMm(zoom);
}

/** A canvas value read back in millimetres, to 0.1 mm. */
export function pxToMm(px: number, zoom: number): number {
  return roundHalfUp((px / pxPerMm(zoom)) * 10) / 10;
}
