import type { LabelSize } from "../labels/types";
import { type DesignerState, type LabelLike, type NewElement, createDesignerStore, useDesignerStore } from "./designerStore";
import { replaceDesign } from "./draft/replaceDesign";

// The ways other pages fill the designer before navigating to it. Each replaces the
// design as one change that one Undo takes back, with a toast saying what replaced it.

export interface OpenedAs {
  /** What replaced the design, for the toast. */
  toast: string;
  /** The saved label it came from, when it is one. */
  origin?: string | null;
  /** Toast even when the earlier design was empty (an import always says what it read). */
  alwaysToast?: boolean;
}

export const templateToastText = (name: string) => `Template "${name}" replaced your design`;
export const libraryToastText = (name: string) => `"${name}" from your library replaced your design`;
export const HISTORY_TOAST_TEXT = "A label from the print history replaced your design";
export const BLANK_TOAST_TEXT = "A new blank label replaced your design";

/** A built-in template: an exact copy, ids and positions kept. */
export function openTemplate(template: LabelLike & { name?: string }, store = useDesignerStore): void {
  replaceDesign(template, templateToastText(template.name ?? "Template"), {}, store);
}

/**
 * A saved label, a history entry or a label file: re-added element by element (new ids,
 * snapped) on a scratch store, then put in place as one change, the last element selected.
 */
export function openCopy(label: LabelLike, store = useDesignerStore, as: OpenedAs = { toast: HISTORY_TOAST_TEXT }): void {
  const scratch = createDesignerStore();
  scratch.setState({ ...dataOf(store.getState()), elements: [], history: [[]], historyIndex: 0 });
  const elements = Array.isArray(label.elements) ? label.elements : [];
  for (const element of elements) scratch.getState().addElement(element as NewElement);
  const copied = scratch.getState().elements;
  replaceDesign({ size: label.size, elements: copied }, as.toast, { origin: as.origin, alwaysToast: as.alwaysToast }, store);
  store.setState({ selectedElementId: copied.length > 0 ? copied[copied.length - 1].id : null });
}

/** The state's values without its operations, which belong to the store they were made by. */
function dataOf(state: DesignerState): Partial<DesignerState> {
  return Object.fromEntries(Object.entries(state).filter(([, v]) => typeof v !== "function")) as Partial<DesignerState>;
}

/** An empty label of the given size; Undo brings the previous design back. */
export function openBlank(size: LabelSize, store = useDesignerStore): void {
  replaceDesign({ size, elements: [] }, BLANK_TOAST_TEXT, {}, store);
}
