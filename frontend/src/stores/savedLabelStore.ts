import { create } from "zustand";
import { newId, nowIso } from "./ids";
import type { NewSavedLabel, SavedLabel } from "./savedLabel";
import { savedLabelSeed } from "./savedLabelSeed";
import { STORAGE_KEYS, type WriteOutcome, parseJson, readJson, writeJsonOutcome } from "./storage";
import { clearProblem, reportProblem } from "./storageStatus";

export const LABEL_TOO_LARGE_TEXT = "This label's pictures are too large for the browser's storage; it was not saved.";
export const LIBRARY_TOO_LARGE_TEXT = "The library is too large for the browser's storage; this change was not saved.";
const FULL_PROBLEM = "saved-labels-full";

export interface SavedLabelState {
  savedLabels: SavedLabel[];
  saveLabel: (label: NewSavedLabel) => SavedLabel;
  deleteLabel: (id: string) => void;
  duplicateLabel: (id: string) => SavedLabel | undefined;
  exportLibraryJson: () => string;
  importLibraryJson: (text: string) => boolean;
  /** Answers once every change so far is kept: true, or false when the last write failed. */
  persisted: () => Promise<boolean>;
}

/** The id of a library entry; entries stored by hand or by older versions may be anything. */
function idOf(entry: unknown): unknown {
  return typeof entry === "object" && entry !== null ? (entry as { id?: unknown }).id : undefined;
}

function loadLabels(): SavedLabel[] {
  const stored = readJson(STORAGE_KEYS.savedLabels);
  if (stored && Array.isArray(stored.value)) return stored.value as SavedLabel[];
  return savedLabelSeed();
}

export function createSavedLabelStore() {
  let lastWrite = Promise.resolve(true);
  return create<SavedLabelState>()((set, get) => {
    // A change the browser's storage has no room for is taken back, so the library shown is
    // the one kept; the label itself stays open in the designer.
    const publish = (savedLabels: SavedLabel[], fullText = LIBRARY_TOO_LARGE_TEXT) => {
      const before = get()?.savedLabels;
      const written = writeJsonOutcome(STORAGE_KEYS.savedLabels, savedLabels);
      lastWrite = written.then((outcome: WriteOutcome) => {
        if (outcome === "full") {
          if (before && get().savedLabels === savedLabels) set({ savedLabels: before });
          reportProblem(FULL_PROBLEM, fullText);
        } else if (outcome === "kept") {
          clearProblem(FULL_PROBLEM);
        }
        return outcome === "kept";
      });
      set({ savedLabels });
    };

    return {
      savedLabels: loadLabels(),

      saveLabel: (label) => {
        const record: SavedLabel = { ...label, id: label.id || newId(), updatedAt: nowIso() };
        const current = get().savedLabels;
        const at = current.findIndex((l) => idOf(l) === record.id);
        publish(at >= 0 ? current.map((l, i) => (i === at ? record : l)) : [record, ...current], LABEL_TOO_LARGE_TEXT);
        return record;
      },

      deleteLabel: (id) => publish(get().savedLabels.filter((l) => idOf(l) !== id)),

      duplicateLabel: (id) => {
        const source = get().savedLabels.find((l) => idOf(l) === id);
        if (!source) return undefined;
        const copy: SavedLabel = {
          ...structuredClone(source),
          id: newId(),
          name: `${source.name} (Copy)`,
          updatedAt: nowIso(),
        };
        publish([copy, ...get().savedLabels]);
        return copy;
      },

      exportLibraryJson: () => JSON.stringify(get().savedLabels, null, 2),

      importLibraryJson: (text) => {
        const parsed = parseJson(text);
        if (!parsed || !Array.isArray(parsed.value)) return false;
        const imported = parsed.value as SavedLabel[];
        const importedIds = new Set<unknown>(imported.map(idOf).filter((v) => v !== undefined));
        publish([...imported, ...get().savedLabels.filter((l) => !importedIds.has(idOf(l)))]);
        return true;
      },

      persisted: () => lastWrite,
    };
  });
}

export const useSavedLabelStore = createSavedLabelStore();
