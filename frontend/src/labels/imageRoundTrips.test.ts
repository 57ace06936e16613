// An image element has to come through every way a label travels with its picture and
// settings intact: the label file, the clipboard, a backup, the library's import.
import { describe, expect, it } from "vitest";
import { readClipboardElements, elementsClipboardText } from "../designer/clipboard/elementClipboard";
import { labelFileText, readLabelFile } from "../designer/exportImport/labelFile";
import { backupText, planRestore } from "../pages/settings/backup";
import { createSavedLabelStore } from "../stores/savedLabelStore";
import type { ImageElement } from "./types";

const picture: ImageElement = {
  id: "logo",
  type: "image",
  x: 4,
  y: 6,
  rotation: 90,
  width: 30,
  height: 12.5,
  data: "data:image/svg+xml,%3Csvg%20xmlns%3D%22http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg%22%2F%3E",
  dither: "diffusion",
  threshold: 90,
  invert: true,
};
const size = { name: "58×40mm", width: 58, height: 40 };
const saved = { id: "s1", name: "With logo", category: "other", size, elements: [picture], updatedAt: "2026-01-01T00:00:00.000Z" };

describe("an image element travels whole", () => {
  it.each<[string, () => unknown]>([
    ["through a label file", () => {
      const read = readLabelFile(labelFileText("With logo", size, [picture]));
      return read.ok ? read.elements[0] : read;
    }],
    ["through the clipboard", () => readClipboardElements(elementsClipboardText([picture]))?.[0]],
    ["through a backup", () => {
      const plan = planRestore(backupText("{}", JSON.stringify([saved]), new Date()));
      const labels = plan?.customLabels;
      return typeof labels === "object" ? JSON.parse(labels.text)[0].elements[0] : labels;
    }],
    ["through the library's import", () => {
      const store = createSavedLabelStore();
      store.getState().importLibraryJson(JSON.stringify([saved]));
      return store.getState().savedLabels[0].elements[0];
    }],
  ])("%s", (_way, travel) => expect(travel()).toEqual(picture));
});
