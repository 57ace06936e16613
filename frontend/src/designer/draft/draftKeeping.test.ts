import { afterEach, describe, expect, it } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelElement } from "../../labels/types";
import { STORAGE_KEYS, loadStoredData, readKey, resetStorageBacking } from "../../stores/storage";
import { useStorageStatus } from "../../stores/storageStatus";
import { fakeHost, settle } from "../../test/fakeHost";
import { createDesignerStore } from "../designerStore";
import { openBlank, openCopy, openTemplate } from "../openLabel";
import { useDesignOrigin } from "./designOrigin";
import { keepDraft, restoreDraft } from "./draftKeeping";
import { readDraft } from "./draftRecord";
import { clearCanvas } from "./replaceDesign";

const box = (id: string, x: number): LabelElement => ({ id, type: "box", x, y: 2, width: 10, height: 6, thickness: 1 }) as LabelElement;
const shelf = { name: "Custom", width: 70, height: 30 };

/** A host keeping the data folder's files in `files`. */
async function hostWith(files: Record<string, string>, broken: unknown[] = []) {
  const host = fakeHost({
    read_stored_data: () => ({ folder: "/home/u/.local/share/tarvik-print/data", values: { ...files }, broken }),
    write_stored_key: ({ key, value }) => {
      if (value === null) delete files[key as string];
      else files[key as string] = value as string;
      return null;
    },
  });
  await loadStoredData(host.call, false);
  return host;
}

const draftIn = (files: Record<string, string>) => JSON.parse(files[STORAGE_KEYS.designerDraft]);

afterEach(() => {
  resetStorageBacking();
  useDesignOrigin.setState({ labelId: null });
});

describe("the designer's draft", () => {
  it("is written after a change, the changes of one task making one write, and restored on the next start", async () => {
    const files: Record<string, string> = {};
    const host = await hostWith(files);
    const store = createDesignerStore();
    const stop = keepDraft(store);
    store.getState().setLabelSize(shelf);
    store.getState().addElement(box("a", 4));
    store.getState().addElement(box("b", 20));
    expect(host.argsOf("write_stored_key")).toEqual([]);
    await settle();
    expect(host.argsOf("write_stored_key")).toHaveLength(1);
    const kept = draftIn(files);
    expect(kept).toEqual({ size: shelf, elements: store.getState().elements, sourceLabelId: null });
    stop();

    // The next start: a fresh store opens the same label, with a fresh history.
    await hostWith(files);
    const next = createDesignerStore();
    expect(restoreDraft(next)).toBe(true);
    expect(next.getState()).toMatchObject({ labelSize: shelf, elements: kept.elements, canUndo: false });
  });

  it("Clear Canvas and a new label keep an empty draft; the saved label it came from is kept too", async () => {
    const files: Record<string, string> = {};
    await hostWith(files);
    const store = createDesignerStore();
    const stop = keepDraft(store);
    openCopy({ size: shelf, elements: [box("a", 4)] }, store, { toast: "x", origin: "saved-7" });
    await settle();
    expect(draftIn(files)).toMatchObject({ size: shelf, sourceLabelId: "saved-7" });
    expect(draftIn(files).elements).toHaveLength(1);

    clearCanvas(store);
    await settle();
    expect(draftIn(files)).toEqual({ size: shelf, elements: [], sourceLabelId: null });

    openTemplate({ name: "T", size: LABEL_SIZE_PRESETS[1], elements: [box("t", 1)] }, store);
    openBlank(LABEL_SIZE_PRESETS[2], store);
    await settle();
    expect(draftIn(files)).toEqual({ size: LABEL_SIZE_PRESETS[2], elements: [], sourceLabelId: null });
    // Undo of the new label brings the template back, and the draft follows.
    store.getState().undo();
    await settle();
    expect(draftIn(files)).toMatchObject({ size: LABEL_SIZE_PRESETS[1], elements: [box("t", 1)] });
    stop();
  });

  it("a draft file the host set aside is named among the storage problems, and the designer starts empty", async () => {
    await hostWith({}, [{ key: STORAGE_KEYS.designerDraft, keptAs: "tarvik_designer_draft.json.broken-20261219T120000Z", reason: "not JSON" }]);
    expect(readKey(STORAGE_KEYS.designerDraft)).toBeNull();
    const store = createDesignerStore();
    expect(restoreDraft(store)).toBe(false);
    expect(store.getState().elements).toEqual([]);
    const texts = useStorageStatus.getState().problems.map((p) => p.text).join("\n");
    expect(texts).toContain("the label being designed");
    expect(texts).toContain("tarvik_designer_draft.json.broken-20261219T120000Z");
  });

  it.each([
    ["no element list", { size: shelf }, null],
    ["a size of width 0", { size: { ...shelf, width: 0 }, elements: [] }, null],
    ["entries that are not elements left out", { size: shelf, elements: [null, 3, box("a", 1)] }, { size: shelf, elements: [box("a", 1)], sourceLabelId: null }],
    ["a size without a name", { size: { width: 20, height: 10 }, elements: [], sourceLabelId: "s" }, { size: { name: "Custom", width: 20, height: 10 }, elements: [], sourceLabelId: "s" }],
  ])("a stored draft with %s reads as %j", (_name, value, expected) => {
    expect(readDraft(value)).toEqual(expected);
  });
});
