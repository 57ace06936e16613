import type { LabelSize } from "../../labels/types";

/** Custom sizes real label stock can have; anything outside leaves the size as it is. */
export const CUSTOM_SIZE_MIN_MM = 5;
export const CUSTOM_SIZE_MAX_MM = 1000;

function readMillimetres(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const value = Number(trimmed);
  if (!Number.isFinite(value)) return null;
  if (value < CUSTOM_SIZE_MIN_MM || value > CUSTOM_SIZE_MAX_MM) return null;
  return value;
}

/** The size the W and H fields describe, or null when either does not hold a usable number. */
export function readCustomSize(widthText: string, heightText: string): LabelSize | null {
  const width = readMillimetres(widthText);
  const height = readMillimetres(heightText);
  if (width === null || height === null) return null;
  return { name: "Custom", width, height };
}

/** The line under the size drop-down. */
export function sizeLine(size: Pick<LabelSize, "width" | "height">, orientation: string): string {
  return `${size.width} × ${size.height} mm • ${orientation}`;
}
