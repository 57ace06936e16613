import type { LabelElement, LabelSize } from "../labels/types";

/** One label kept in the library. */
export interface SavedLabel {
  id: string;
  name: string;
  category: string;
  description?: string;
  size: LabelSize;
  elements: LabelElement[];
  updatedAt: string;
}

export type NewSavedLabel = Omit<SavedLabel, "id" | "updatedAt"> & { id?: string; updatedAt?: string };
