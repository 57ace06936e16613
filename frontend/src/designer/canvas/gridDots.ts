export const GRID_DOT_STEP_MM = 5;

/** Grid positions along one side: multiples of 5 mm strictly inside 0..length. */
export function gridLines(lengthMm: number): number[] {
  const out: number[] = [];
  for (let k = 1; k * GRID_DOT_STEP_MM < lengthMm; k++) out.push(k * GRID_DOT_STEP_MM);
  return out;
}

/** Grid positions (mm) whose drawn position falls within [fromPx, toPx] at p px per mm, padded by a dot. */
export function visibleGridLines(lengthMm: number, p: number, fromPx: number, toPx: number): number[] {
  const first = Math.max(1, Math.ceil((fromPx - 1) / p / GRID_DOT_STEP_MM));
  const out: number[] = [];
  for (let k = first; k * GRID_DOT_STEP_MM < lengthMm && k * GRID_DOT_STEP_MM * p <= toPx + 1; k++) {
    out.push(k * GRID_DOT_STEP_MM);
  }
  return out;
}
