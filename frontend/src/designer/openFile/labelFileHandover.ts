import { useDesignerStore } from "../designerStore";
import { openCopy } from "../openLabel";
import { importedToastText, readLabelFile } from "../exportImport/labelFile";
import { messageBox } from "../../widgets/systemBoxes";

// Label files the desktop host hands over (`tarvik-print LABEL.json`, a file manager's
// "Open With", a second start): they open as an import does, with its rules and texts.

export interface HandedLabelFile {
  name: string;
  text: string;
}

declare global {
  interface Window {
    __tarvikLabelFiles?: HandedLabelFile[];
  }
}

export const LABEL_FILE_EVENT = "tarvik-label-file";

/**
 * Opens one handed-over file: a file that is not a label shows the import's message box and
 * changes nothing; a label replaces the designer's elements, and `show` takes the studio to
 * the designer with the import's toast.
 */
export function openHandedLabelFile(file: HandedLabelFile, show: (toast: string) => void): void {
  const result = readLabelFile(file.text);
  if (!result.ok) {
    messageBox(result.message);
    return;
  }
  const toast = importedToastText(result.name);
  openCopy(result, useDesignerStore, { toast, alwaysToast: true });
  show(toast);
}

/** Takes every file waiting on the page (and those still to come) until the returned stop is called. */
export function takeHandedLabelFiles(show: (toast: string) => void, win: Window = window): () => void {
  const drain = () => {
    const waiting = win.__tarvikLabelFiles ?? [];
    win.__tarvikLabelFiles = [];
    for (const file of waiting) openHandedLabelFile(file, show);
  };
  drain();
  win.addEventListener(LABEL_FILE_EVENT, drain);
  return () => win.removeEventListener(LABEL_FILE_EVENT, drain);
}
