import type { LabelSize } from "../labels/types";
import { type DesignerState, type LabelLike, type NewElement, createDesignerStore, useDesignerStore } from "./designerStore";

// The ways other pages fill the designer before navigating to it.

/** A built-in template: an exact copy, ids and positions kept, fresh history. */
export function openTemplate(template: LabelLike, store = useDesignerStore): void {
  store.getState().loadTemplate(template);
}

/**
 * A saved label or a history entry: re-added element by element (new ids, snapped, recorded).
 * The steps run on a scratch store and land in one change, so views redraw once, not per element.
 */
export function openCopy(label: LabelLike, store = useDesignerStore): void {
  const scratch = createDesignerStore();
  scratch.setState(dataOf(store.getState()));
  const s = scratch.getState();
  s.setLabelSize(label.size);
  s.clearAll();
  const elements = Array.isArray(label.elements) ? label.elements : [];
  for (const element of elements) scratch.getState().addElement(element as NewElement);
  store.setState(dataOf(scratch.getState()));
}

/** The state's values without its operations, which belong to the store they were made by. */
function dataOf(state: DesignerState): Partial<DesignerState> {
  return Object.fromEntries(Object.entries(state).filter(([, v]) => typeof v !== "function")) as Partial<DesignerState>;
}

/** An empty label of the given size; Undo brings the previous elements back. */
export function openBlank(size: LabelSize, store = useDesignerStore): void {
  const s = store.getState();
  s.setLabelSize(size);
  s.clearAll();
}
