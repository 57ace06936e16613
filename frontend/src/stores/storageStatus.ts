import { create } from "zustand";
import { STORAGE_KEYS } from "./storageKeys";

/** What the studio could not keep or read, shown until the user dismisses it. */
export interface StorageProblem {
  id: string;
  text: string;
}

export interface StorageStatusState {
  problems: StorageProblem[];
  dismiss: (id: string) => void;
}

export const useStorageStatus = create<StorageStatusState>()((set, get) => ({
  problems: [],
  dismiss: (id) => set({ problems: get().problems.filter((p) => p.id !== id) }),
}));

/** Shows `text` under `id`, replacing an earlier problem of the same id. */
export function reportProblem(id: string, text: string): void {
  const others = useStorageStatus.getState().problems.filter((p) => p.id !== id);
  useStorageStatus.setState({ problems: [...others, { id, text }] });
}

export function clearProblem(id: string): void {
  const { problems } = useStorageStatus.getState();
  if (problems.some((p) => p.id === id)) useStorageStatus.setState({ problems: problems.filter((p) => p.id !== id) });
}

const PART_NAMES: Record<string, { part: string; fallback: string }> = {
  [STORAGE_KEYS.jobHistory]: { part: "the print history", fallback: "the history starts from its examples" },
  [STORAGE_KEYS.savedLabels]: { part: "your saved labels", fallback: "the library starts from its examples" },
  [STORAGE_KEYS.settings]: { part: "the settings", fallback: "the settings are back to their defaults" },
  [STORAGE_KEYS.lastDevice]: { part: "the remembered printer", fallback: "no printer is remembered" },
  [STORAGE_KEYS.baudRate]: { part: "the baud rate", fallback: "the baud rate is back to 9600" },
  [STORAGE_KEYS.designerDraft]: { part: "the label being designed", fallback: "the designer starts with an empty label" },
};

export function partName(key: string): string {
  return PART_NAMES[key]?.part ?? `"${key}"`;
}

export function writeFailureText(key: string, error: string): string {
  return (
    `Could not save ${partName(key)}: ${error}. ` +
    `Your changes are kept while the studio is open; use "Export Backup" in Settings to keep a copy.`
  );
}

export function brokenFileText(key: string, reason: string, keptAs: string): string {
  const fallback = PART_NAMES[key]?.fallback ?? "it starts empty";
  return `Could not read ${partName(key)} (${reason}), so ${fallback}. The file was kept as ${keptAs}.`;
}

export function readFailureText(error: string): string {
  return (
    `Could not read the studio's stored data: ${error}. ` +
    "Nothing is written until the studio is started again, so the files stay as they are."
  );
}
