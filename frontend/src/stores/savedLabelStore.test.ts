import { describe, expect, it } from "vitest";
import type { TextElement } from "../labels/types";
import type { SavedLabel } from "./savedLabel";
import { createSavedLabelStore } from "./savedLabelStore";

const KEY = "tarvik_saved_custom_labels";
const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const label = (id: string, name = id): SavedLabel => ({
  id,
  name,
  category: "other",
  size: { name: "S", width: 10, height: 10 },
  elements: [],
  updatedAt: "2020-01-01T00:00:00.000Z",
});

describe("SavedLabelStore", () => {
  it.each([
    ["absent", null],
    ["not JSON", "nope"],
    ["a JSON object", "{}"],
  ])("starts with the two seed labels when the value is %s", (_name, stored) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const labels = createSavedLabelStore().getState().savedLabels;
    expect(labels.map((l) => [l.id, l.name, l.size.width, l.size.height, l.elements.length])).toEqual([
      ["custom-label-01", "Tarvik Brand Product Tag", 58, 40, 5],
      ["custom-label-02", "Pallet Tracking Shipping Label", 101.6, 152.4, 6],
    ]);
    expect(localStorage.getItem(KEY)).toBe(stored);
  });

  it("saveLabel puts a new label first and replaces an existing one in place", () => {
    const store = createSavedLabelStore();
    const created = store.getState().saveLabel({ ...label(""), id: undefined, name: "Fresh" });
    expect(created.id).toMatch(UUID_V4);
    expect(store.getState().savedLabels.map((l) => l.id)).toEqual([created.id, "custom-label-01", "custom-label-02"]);

    const replaced = store.getState().saveLabel({ ...label("custom-label-01"), name: "Renamed" });
    expect(store.getState().savedLabels.map((l) => l.name)).toEqual(["Fresh", "Renamed", "Pallet Tracking Shipping Label"]);
    expect(replaced.updatedAt).not.toBe("2020-01-01T00:00:00.000Z");
    expect(JSON.parse(localStorage.getItem(KEY)!)[1].name).toBe("Renamed");
  });

  it("duplicateLabel puts an independent copy on top and leaves the source in place", () => {
    const store = createSavedLabelStore();
    const copy = store.getState().duplicateLabel("custom-label-02")!;
    const [first, second, third] = store.getState().savedLabels;
    expect(first).toBe(copy);
    expect(copy.name).toBe("Pallet Tracking Shipping Label (Copy)");
    expect(copy.id).toMatch(UUID_V4);
    expect([second.id, third.id]).toEqual(["custom-label-01", "custom-label-02"]);
    (copy.elements[0] as TextElement).content = "CHANGED";
    expect((third.elements[0] as TextElement).content).toBe("OUTBOUND FREIGHT");
  });

  it("duplicateLabel of an unknown id changes nothing", () => {
    const store = createSavedLabelStore();
    expect(store.getState().duplicateLabel("missing")).toBeUndefined();
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it("deleteLabel removes every entry with the id", () => {
    localStorage.setItem(KEY, JSON.stringify([label("a"), label("b"), label("a")]));
    const store = createSavedLabelStore();
    store.getState().deleteLabel("a");
    expect(store.getState().savedLabels.map((l) => l.id)).toEqual(["b"]);
  });

  it.each([
    ["an array replacing one existing id", [label("b", "B new"), label("z")], true, ["b:B new", "z:z", "a:a", "c:c"]],
    ["an empty array", [], true, ["a:a", "b:b", "c:c"]],
    ["an object", { id: "b" }, false, ["a:a", "b:b", "c:c"]],
  ])("importLibraryJson of %s", (_name, imported, accepted, expected) => {
    localStorage.setItem(KEY, JSON.stringify([label("a"), label("b"), label("c")]));
    const store = createSavedLabelStore();
    expect(store.getState().importLibraryJson(JSON.stringify(imported))).toBe(accepted);
    expect(store.getState().savedLabels.map((l) => `${l.id}:${l.name}`)).toEqual(expected);
  });

  it("refuses text that is not JSON and exports indented by two spaces", () => {
    localStorage.setItem(KEY, JSON.stringify([label("a")]));
    const store = createSavedLabelStore();
    expect(store.getState().importLibraryJson("[{")).toBe(false);
    expect(store.getState().exportLibraryJson()).toBe(JSON.stringify([label("a")], null, 2));
  });
});
