import { create } from "zustand";
import type { FontFamily } from "../../bridge/types";
import { usePrinterStore } from "../../stores/printerStore";

// The host's typefaces, asked once per session: the list changes only when fonts are
// installed, and every text on the canvas and the inspector read it.

interface FontListState {
  /** Null until the host has answered (or could not). */
  fonts: FontFamily[] | null;
}

export const useFontListStore = create<FontListState>(() => ({ fonts: null }));

let asked = false;

/** Asks the host for its typefaces, the first time only. */
export function loadFontList(list: () => Promise<FontFamily[]> = () => usePrinterStore.getState().listFonts()): void {
  if (asked) return;
  asked = true;
  list().then(
    (fonts) => useFontListStore.setState({ fonts }),
    // A host that cannot list its fonts still draws them; no face is called missing then.
    () => useFontListStore.setState({ fonts: null }),
  );
}

/** The typefaces to offer, null while unknown; asks the host on first use. */
export function useFontList(): FontFamily[] | null {
  loadFontList();
  return useFontListStore((s) => s.fonts);
}

/** Forgets the answer, so a test can ask again. */
export function resetFontList(): void {
  asked = false;
  useFontListStore.setState({ fonts: null });
}
