import type { LabelElement, LabelSize } from "../../labels/types";
import { isPlainObject } from "../../stores/storage";

/** The label being designed as it is kept in the data folder. */
export interface DesignerDraft {
  size: LabelSize;
  elements: LabelElement[];
  sourceLabelId: string | null;
}

const isPositive = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v) && v > 0;

/**
 * The draft in a stored value, or null when it holds none the designer can show (written
 * by hand or by another version). Entries of the element list that are not records are
 * left out; the rest are kept as they are, as an import keeps them.
 */
export function readDraft(value: unknown): DesignerDraft | null {
  if (!isPlainObject(value) || !Array.isArray(value.elements)) return null;
  const size = value.size;
  if (!isPlainObject(size) || !isPositive(size.width) || !isPositive(size.height)) return null;
  const name = typeof size.name === "string" ? size.name : "Custom";
  const elements = value.elements.filter((e): e is LabelElement => isPlainObject(e) && typeof e.type === "string");
  const sourceLabelId = typeof value.sourceLabelId === "string" ? value.sourceLabelId : null;
  return { size: { name, width: size.width, height: size.height }, elements, sourceLabelId };
}
