import type { LabelDocument } from "../../labels/types";
import { leftOutWarnings } from "./leftOutPictures";
import { useRenderedLabel } from "./useRenderedLabel";

const NONE: string[] = [];

/** Warnings for the pictures the printed label will leave out; none for a label without pictures. */
export function useLeftOutPictures(document: LabelDocument): string[] {
  return useRenderedLabel(document.elements.some((e) => e?.type === "image") ? document : null, leftOutWarnings, NONE);
}
