import { create } from "zustand";
import type { LabelElement, LabelSize } from "../../labels/types";
import { type LabelLike, useDesignerStore } from "../designerStore";
import { useDesignOrigin } from "./designOrigin";

type DesignerStore = typeof useDesignerStore;

// Replacing the design is one recorded change, so one Undo (the ribbon's, Ctrl+Z or
// the toast's) brings the earlier design back. The history holds element lists only;
// the size and the origin that went with each side are kept here, by the identity of
// the two snapshots, and put back when Undo or Redo crosses between them.

interface Replacement {
  before: unknown;
  after: unknown;
  beforeSize: LabelSize;
  afterSize: LabelSize;
  beforeOrigin: string | null;
  afterOrigin: string | null;
}

/** The toast of the last replacement, with what replaced the design; shown with "Undo". */
export interface ReplacedToast {
  text: string;
  at: number;
  /** Undo is offered only while the design is still the one that replaced the earlier one. */
  after: unknown;
  canUndo: boolean;
}

export const useReplacedToast = create<{ toast: ReplacedToast | null }>()(() => ({ toast: null }));

const KEPT_REPLACEMENTS = 30;
const watched = new WeakMap<DesignerStore, Replacement[]>();

const currentSnapshot = (store: DesignerStore) => {
  const { history, historyIndex } = store.getState();
  return history[historyIndex];
};

function replacementsOf(store: DesignerStore): Replacement[] {
  let list = watched.get(store);
  if (list) return list;
  const kept: Replacement[] = [];
  list = kept;
  watched.set(store, kept);
  store.subscribe((state, prev) => {
    const now = state.history[state.historyIndex];
    const was = prev.history[prev.historyIndex];
    if (now === was) return;
    for (const r of kept) {
      if (was === r.after && now === r.before) {
        state.setLabelSize(r.beforeSize);
        useDesignOrigin.setState({ labelId: r.beforeOrigin });
        return;
      }
      if (was === r.before && now === r.after) {
        state.setLabelSize(r.afterSize);
        useDesignOrigin.setState({ labelId: r.afterOrigin });
        return;
      }
    }
  });
  return kept;
}

/**
 * Puts `label` in place of the design. `toast` says what replaced it; it is shown when the
 * earlier design held something to lose, or always with `alwaysToast` (an import's own toast).
 */
export function replaceDesign(
  label: LabelLike,
  toast: string,
  options: { origin?: string | null; alwaysToast?: boolean } = {},
  store: DesignerStore = useDesignerStore,
): void {
  const list = replacementsOf(store);
  const state = store.getState();
  const lost = state.elements.length > 0;
  const beforeSize = { ...state.labelSize };
  const before = currentSnapshot(store);
  const beforeOrigin = useDesignOrigin.getState().labelId;
  const afterOrigin = options.origin ?? null;
  state.replaceDesign(label);
  useDesignOrigin.setState({ labelId: afterOrigin });
  const after = currentSnapshot(store);
  list.push({ before, after, beforeSize, afterSize: { ...store.getState().labelSize }, beforeOrigin, afterOrigin });
  while (list.length > KEPT_REPLACEMENTS) list.shift();
  if (lost || options.alwaysToast) useReplacedToast.setState({ toast: { text: toast, at: Date.now(), after, canUndo: lost } });
}

/** Clear Canvas: an empty label of the same size, undoable as any replacement. */
export function clearCanvas(store: DesignerStore = useDesignerStore): void {
  const { labelSize } = store.getState();
  replaceDesign({ size: labelSize, elements: [] as LabelElement[] }, "Canvas cleared", {}, store);
}

/** The toast's "Undo": steps back over the replacement if the design is still the one it made. */
export function undoReplacement(store: DesignerStore = useDesignerStore): void {
  const toast = useReplacedToast.getState().toast;
  if (toast && currentSnapshot(store) === toast.after) store.getState().undo();
  useReplacedToast.setState({ toast: null });
}
