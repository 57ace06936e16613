import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ImageElement } from "../labels/types";
import { LABEL_TOO_LARGE_TEXT, LIBRARY_TOO_LARGE_TEXT, createSavedLabelStore } from "./savedLabelStore";
import { useStorageStatus } from "./storageStatus";

const KEY = "tarvik_saved_custom_labels";

/** A local storage holding at most `room` characters, which throws as the engines do when full. */
function fakeStorage(room: number, errorName = "QuotaExceededError") {
  const values = new Map<string, string>();
  const used = () => [...values.values()].reduce((n, v) => n + v.length, 0);
  return {
    values,
    getItem: (k: string) => values.get(k) ?? null,
    setItem: (k: string, v: string) => {
      if (used() - (values.get(k)?.length ?? 0) + v.length > room) throw new DOMException("full", errorName);
      values.set(k, v);
    },
    removeItem: (k: string) => void values.delete(k),
    clear: () => values.clear(),
    key: () => null,
    length: 0,
  };
}

const picture = (chars: number): ImageElement => ({
  id: "p",
  type: "image",
  x: 2,
  y: 2,
  width: 30,
  height: 20,
  data: `data:image/png;base64,${"A".repeat(chars)}`,
  dither: "threshold",
  threshold: 128,
  invert: false,
});

const newLabel = (name: string, chars: number) => ({
  name,
  category: "other",
  size: { name: "S", width: 58, height: 40 },
  elements: [picture(chars)],
});

beforeEach(() => useStorageStatus.setState({ problems: [] }));
afterEach(() => vi.unstubAllGlobals());

describe("SavedLabelStore with a full browser storage", () => {
  it.each(["QuotaExceededError", "NS_ERROR_DOM_QUOTA_REACHED"])(
    "refuses a label whose pictures do not fit (%s), says so and keeps the library as stored",
    async (errorName) => {
      const storage = fakeStorage(20_000, errorName);
      vi.stubGlobal("localStorage", storage);
      const store = createSavedLabelStore();
      store.getState().saveLabel(newLabel("Small logo", 1_000));
      expect(await store.getState().persisted()).toBe(true);
      const kept = storage.values.get(KEY)!;
      expect(JSON.parse(kept).map((l: { name: string }) => l.name)).toEqual([
        "Small logo",
        "Tarvik Brand Product Tag",
        "Pallet Tracking Shipping Label",
      ]);

      store.getState().saveLabel(newLabel("Big photo", 50_000));
      expect(await store.getState().persisted()).toBe(false);
      // Nothing dropped: the stored library is the one before, and so is the list shown.
      expect(storage.values.get(KEY)).toBe(kept);
      expect(store.getState().savedLabels.map((l) => l.name)).toEqual(["Small logo", "Tarvik Brand Product Tag", "Pallet Tracking Shipping Label"]);
      expect(useStorageStatus.getState().problems.map((p) => p.text)).toEqual([LABEL_TOO_LARGE_TEXT]);

      // A later change that fits is kept and the notice goes.
      store.getState().deleteLabel("custom-label-02");
      expect(await store.getState().persisted()).toBe(true);
      expect(JSON.parse(storage.values.get(KEY)!)).toHaveLength(2);
      expect(useStorageStatus.getState().problems).toEqual([]);
    },
  );

  it("a duplicate that would overflow is taken back with the library's own notice", async () => {
    const storage = fakeStorage(40_000);
    vi.stubGlobal("localStorage", storage);
    const store = createSavedLabelStore();
    const saved = store.getState().saveLabel(newLabel("Logo", 25_000));
    expect(await store.getState().persisted()).toBe(true);
    store.getState().duplicateLabel(saved.id);
    expect(await store.getState().persisted()).toBe(false);
    expect(store.getState().savedLabels).toHaveLength(3);
    expect(useStorageStatus.getState().problems.map((p) => p.text)).toEqual([LIBRARY_TOO_LARGE_TEXT]);
  });

  it("any other storage failure keeps the change in memory, as before", async () => {
    vi.stubGlobal("localStorage", {
      ...fakeStorage(1e9),
      setItem: () => {
        throw new DOMException("denied", "SecurityError");
      },
    });
    const store = createSavedLabelStore();
    store.getState().saveLabel(newLabel("Logo", 10));
    expect(await store.getState().persisted()).toBe(false);
    expect(store.getState().savedLabels[0].name).toBe("Logo");
    expect(useStorageStatus.getState().problems).toEqual([]);
  });
});
