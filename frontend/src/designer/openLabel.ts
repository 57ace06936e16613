import type { LabelSize } from "../labels/types";
import { type LabelLike, type NewElement, useDesignerStore } from "./designerStore";

// The ways other pages fill the designer before navigating to it.

/** A built-in template: an exact copy, ids and positions kept, fresh history. */
export function openTemplate(template: LabelLike, store = useDesignerStore): void {
  store.getState().loadTemplate(template);
}

/** A saved label or a history entry: re-added element by element (new ids, snapped, recorded). */
export function openCopy(label: LabelLike, store = useDesignerStore): void {
  const s = store.getState();
  s.setLabelSize(label.size);
  s.clearAll();
  const elements = Array.isArray(label.elements) ? label.elements : [];
  for (const element of elements) store.getState().addElement(element as NewElement);
}

/** An empty label of the given size; Undo brings the previous elements back. */
export function openBlank(size: LabelSize, store = useDesignerStore): void {
  const s = store.getState();
  s.setLabelSize(size);
  s.clearAll();
}
