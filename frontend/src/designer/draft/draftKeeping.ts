import { STORAGE_KEYS, readJson, writeJson } from "../../stores/storage";
import { type DesignerState, useDesignerStore } from "../designerStore";
import { useDesignOrigin } from "./designOrigin";
import { type DesignerDraft, readDraft } from "./draftRecord";

type DesignerStore = typeof useDesignerStore;

/** A change is on disk within this, well inside the second the studio promises. */
export const DRAFT_WRITE_DELAY_MS = 300;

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
 * Writes the draft shortly after each change of the label's size, elements or origin
 * (several quick changes make one write, the storage's own queue sends only the newest),
 * and at once when the page goes away. Returns the stop.
 */
export function keepDraft(
  store: DesignerStore = useDesignerStore,
  delayMs: number = DRAFT_WRITE_DELAY_MS,
  win: Window | undefined = globalThis.window,
): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const write = () => {
    clearTimeout(timer);
    timer = undefined;
    void writeJson(STORAGE_KEYS.designerDraft, draftOf(store.getState(), useDesignOrigin.getState().labelId));
  };
  const schedule = () => {
    if (timer === undefined) timer = setTimeout(write, delayMs);
  };
  const stopDesign = store.subscribe((state, prev) => {
    if (state.elements !== prev.elements || state.labelSize !== prev.labelSize) schedule();
  });
  const stopOrigin = useDesignOrigin.subscribe(schedule);
  const flush = () => {
    if (timer !== undefined) write();
  };
  win?.addEventListener("pagehide", flush);
  return () => {
    stopDesign();
    stopOrigin();
    win?.removeEventListener("pagehide", flush);
    clearTimeout(timer);
  };
}

/** At start: the kept draft back in the designer, and every change kept from now on. */
export function startDraftKeeping(): void {
  restoreDraft();
  keepDraft();
}
