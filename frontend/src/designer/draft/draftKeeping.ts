import { STORAGE_KEYS, readJson, writeJson } from "../../stores/storage";
import { type DesignerState, useDesignerStore } from "../designerStore";
import { useDesignOrigin } from "./designOrigin";
import { type DesignerDraft, readDraft } from "./draftRecord";

type DesignerStore = typeof useDesignerStore;

export function draftOf(state: Pick<DesignerState, "labelSize" | "elements">, sourceLabelId: string | null): DesignerDraft {
  return { size: state.labelSize, elements: state.elements, sourceLabelId };
}

/** Opens the kept draft in the designer with a fresh history; false when there is none. */
export function restoreDraft(store: DesignerStore = useDesignerStore): boolean {
  const stored = readJson(STORAGE_KEYS.designerDraft);
  const draft = stored ? readDraft(stored.value) : null;
  if (!draft) return false;
  store.getState().loadTemplate({ size: draft.size, elements: draft.elements });
  useDesignOrigin.setState({ labelId: draft.sourceLabelId });
  return true;
}

/**
 * Writes the draft after each change of the label's size, elements or origin: the changes
 * of one task make one write, and while a write is on its way the storage queue sends only
 * the newest draft after it. No timer: a window the system hides may hold timers back for
 * seconds, and the draft must be on disk within one. Returns the stop.
 */
export function keepDraft(store: DesignerStore = useDesignerStore): () => void {
  let pending = false;
  let stopped = false;
  const write = () => {
    pending = false;
    if (stopped) return;
    void writeJson(STORAGE_KEYS.designerDraft, draftOf(store.getState(), useDesignOrigin.getState().labelId));
  };
  const schedule = () => {
    if (pending) return;
    pending = true;
    queueMicrotask(write);
  };
  const stopDesign = store.subscribe((state, prev) => {
    if (state.elements !== prev.elements || state.labelSize !== prev.labelSize) schedule();
  });
  const stopOrigin = useDesignOrigin.subscribe(schedule);
  return () => {
    stopped = true;
    stopDesign();
    stopOrigin();
  };
}

/** At start: the kept draft back in the designer, and every change kept from now on. */
export function startDraftKeeping(): void {
  restoreDraft();
  keepDraft();
}
