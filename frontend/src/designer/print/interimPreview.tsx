// Stands in for the print preview until the real one is in place: the paper only.
import type { LabelElement, LabelSize } from "../../labels/types";
import { roundHalfUp } from "../units";

export function printPreviewScale(width: number, height: number): number {
  return Math.min(260 / width, 290 / height, 2.5);
}

export function scaleBadgeText(scale: number): string {
  return `${roundHalfUp((scale / 3.78) * 100)}% scale`;
}

export function PrintPreview({ size }: { size: LabelSize; elements: LabelElement[] }) {
  const s = printPreviewScale(size.width, size.height);
  return (
    <div
      style={{
        width: roundHalfUp(size.width * s),
        height: roundHalfUp(size.height * s),
        background: "#fff",
        border: "1px solid var(--color-border)",
        borderRadius: 3,
      }}
    />
  );
}
