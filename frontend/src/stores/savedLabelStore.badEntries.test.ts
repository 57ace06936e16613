import { expect, test } from "vitest";
import { createSavedLabelStore } from "./savedLabelStore";

// Libraries holding entries no version of the studio writes: restored from a foreign backup,
// edited by hand. Every action keeps working on the rest.
const BAD_ENTRIES = ["null", "3", '"text"', "[]", "{}", '{"name":"no id"}'];

test.each(BAD_ENTRIES)("a library holding %s still saves, duplicates, deletes and imports", (bad) => {
  localStorage.setItem(
    "tarvik_saved_custom_labels",
    `[${bad},{"id":"a","name":"A","category":"retail","size":{"name":"Custom","width":20,"height":10},"elements":[],"updatedAt":"2026-01-01T00:00:00.000Z"}]`,
  );
  const store = createSavedLabelStore();
  const saved = store.getState().saveLabel({ name: "B", category: "other", size: { name: "Custom", width: 20, height: 10 }, elements: [] });
  expect(store.getState().savedLabels[0]).toBe(saved);
  const copy = store.getState().duplicateLabel("a");
  expect(copy?.name).toBe("A (Copy)");
  store.getState().deleteLabel("a");
  expect(store.getState().savedLabels.some((l) => (l as { id?: string } | null)?.id === "a")).toBe(false);
  expect(store.getState().importLibraryJson(`[${bad},{"id":"c","name":"C"}]`)).toBe(true);
  expect(store.getState().savedLabels.filter((l) => (l as { id?: string } | null)?.id === "c")).toHaveLength(1);
  // A second import over a library that now holds the bad entry twice.
  expect(store.getState().importLibraryJson("[null]")).toBe(true);
  expect(store.getState().duplicateLabel(saved.id)?.name).toBe("B (Copy)");
});
