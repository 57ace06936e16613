// A text's typeface fields go everywhere a label goes and come back unchanged: a field
// dropped on the way would print the label in the printer's fonts without a word.
import { beforeEach, describe, expect, it } from "vitest";
import type { LabelElement, LabelSize } from "../../labels/types";
import { backupText, planRestore } from "../../pages/settings/backup";
import { buildHistoryRecord } from "../../stores/historyRecord";
import { createJobHistoryStore } from "../../stores/jobHistoryStore";
import { createSavedLabelStore } from "../../stores/savedLabelStore";
import { resetStorageBacking } from "../../stores/storage";
import { elementsClipboardText, pasteElements, readClipboardElements } from "../clipboard/elementClipboard";
import { createDesignerStore } from "../designerStore";
import { labelFileText, readLabelFile } from "../exportImport/labelFile";
import { openCopy } from "../openLabel";

const size: LabelSize = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const TYPEFACE = { fontFamily: "Liberation Serif", fontSizePt: 13.5, italic: true, align: "center", bold: true } as const;
const element = {
  id: "t",
  type: "text",
  x: 4,
  y: 4,
  rotation: 90,
  content: "Größe",
  fontSize: "3",
  width: 40,
  height: 12,
  ...TYPEFACE,
} as LabelElement;

/** The text's typeface fields as they came back in the designer after `open`. */
function reopened(open: (store: ReturnType<typeof createDesignerStore>) => void) {
  const store = createDesignerStore();
  open(store);
  const texts = store.getState().elements.filter((e) => e.type === "text");
  expect(texts).toHaveLength(1);
  const { fontFamily, fontSizePt, italic, align, bold } = texts[0] as unknown as Record<string, unknown>;
  return { fontFamily, fontSizePt, italic, align, bold };
}

beforeEach(() => resetStorageBacking());

describe("typeface fields survive", () => {
  it.each([
    [
      "export and import of a label file",
      (store: ReturnType<typeof createDesignerStore>) => {
        const read = readLabelFile(labelFileText("Shelf", size, [element]));
        if (!read.ok) throw new Error(read.message);
        openCopy({ size: read.size, elements: read.elements }, store);
      },
    ],
    [
      "copy and paste through the clipboard",
      (store: ReturnType<typeof createDesignerStore>) => {
        pasteElements(readClipboardElements(elementsClipboardText([element])) ?? [], store);
      },
    ],
    [
      "saving to the library, the library's export and import, and Edit",
      (store: ReturnType<typeof createDesignerStore>) => {
        const library = createSavedLabelStore();
        library.getState().saveLabel({ name: "Shelf", category: "retail", size, elements: [element] });
        const elsewhere = createSavedLabelStore();
        expect(elsewhere.getState().importLibraryJson(library.getState().exportLibraryJson())).toBe(true);
        const saved = elsewhere.getState().savedLabels.find((l) => l.name === "Shelf");
        openCopy(saved!, store);
      },
    ],
    [
      "a backup and its restore",
      (store: ReturnType<typeof createDesignerStore>) => {
        const library = JSON.stringify([{ id: "s1", name: "Shelf", category: "retail", size, elements: [element], updatedAt: "2026-12-15T00:00:00.000Z" }]);
        const plan = planRestore(backupText("{}", library, new Date()));
        const part = plan?.customLabels;
        if (typeof part !== "object") throw new Error(`library not restored: ${String(part)}`);
        const restored = createSavedLabelStore();
        restored.getState().importLibraryJson(part.text);
        openCopy(restored.getState().savedLabels.find((l) => l.id === "s1")!, store);
      },
    ],
    [
      "the print history and its Edit",
      (store: ReturnType<typeof createDesignerStore>) => {
        const history = createJobHistoryStore();
        const device = { id: "d", name: "Bench", detail: "", deviceType: "tcp" } as never;
        history.getState().addJob(buildHistoryRecord({ size, elements: [element] }, undefined, device, { status: "success" }));
        // Read back as stored, as the next session reads it.
        const later = createJobHistoryStore();
        openCopy(later.getState().jobs[0].document!, store);
      },
    ],
  ])("%s", (_path, open) => {
    expect(reopened(open)).toEqual(TYPEFACE);
  });
});
