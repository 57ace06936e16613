import { describe, expect, it, vi } from "vitest";
import { DEFAULT_SETTINGS, createSettingsStore } from "./settingsStore";

const KEY = "tarvik_desktop_app_settings";
const FIELD_ORDER = [
  "defaultPrinterId", "networkPrinterIp", "networkPrinterPort", "autoConnect", "baudRate", "paperWidth", "autoCut",
  "density", "speed", "soundFeedback", "calibrateAfterPrint", "gridSize", "snapToGrid", "measurementUnit",
];

describe("SettingsStore loading", () => {
  it.each([
    ["absent", null, {}],
    ["empty text", "", {}],
    ["not JSON", "{oops", {}],
    ["JSON array", "[1,2]", {}],
    ["JSON scalar", "42", {}],
    ["older record without soundFeedback", '{"density":7,"networkPrinterIp":"10.0.0.9"}', { density: 7, networkPrinterIp: "10.0.0.9", soundFeedback: true }],
    ["record with a field this version does not know", '{"speed":2,"futureFlag":"x"}', { speed: 2, futureFlag: "x" }],
  ])("%s", (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    const state = createSettingsStore().getState();
    expect(state).toMatchObject({ ...DEFAULT_SETTINGS, ...expected });
    // Loading never writes: a broken value stays until the next change.
    expect(localStorage.getItem(KEY)).toBe(stored);
  });

  it("cannot be made to lose an action by a stored field of the same name", () => {
    localStorage.setItem(KEY, '{"updateSettings":1}');
    const store = createSettingsStore();
    store.getState().updateSettings({ density: 3 });
    expect(store.getState().density).toBe(3);
  });
});

describe("SettingsStore operations", () => {
  it("updateSettings writes all 14 fields, compact and in order, with only the given ones changed", () => {
    localStorage.setItem(KEY, '{"speed":2,"futureFlag":"x"}');
    const store = createSettingsStore();
    store.getState().updateSettings({ density: 12 });
    const written = localStorage.getItem(KEY)!;
    expect(written).not.toContain("\n");
    expect(written).not.toContain(": ");
    const parsed = JSON.parse(written);
    expect(Object.keys(parsed)).toEqual(FIELD_ORDER);
    expect(parsed).toEqual({ ...DEFAULT_SETTINGS, speed: 2, density: 12 });
    expect(store.getState().density).toBe(12);
  });

  it("resetDefaults removes the key and restores every default", () => {
    const store = createSettingsStore();
    store.getState().updateSettings({ density: 15, soundFeedback: false, paperWidth: "80mm" });
    store.getState().resetDefaults();
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(store.getState()).toMatchObject(DEFAULT_SETTINGS);
  });

  it("exports the 14 fields indented by two spaces, without unknown ones", () => {
    localStorage.setItem(KEY, '{"futureFlag":"x","density":5}');
    const text = createSettingsStore().getState().exportSettingsJson();
    expect(text).toBe(JSON.stringify({ ...DEFAULT_SETTINGS, density: 5 }, null, 2));
  });

  it.each([
    ["an object", '{"density":3,"autoCut":true}', true, { density: 3, autoCut: true }],
    ["an array", "[]", true, {}],
    ["null", "null", false, {}],
    ["a number", "12", false, {}],
    ["a string", '"density"', false, {}],
    ["text that is not JSON", "density=3", false, {}],
  ])("importSettingsJson of %s", (_name, text, accepted, changed) => {
    const store = createSettingsStore();
    expect(store.getState().importSettingsJson(text)).toBe(accepted);
    expect(store.getState()).toMatchObject({ ...DEFAULT_SETTINGS, ...changed });
    if (!accepted) expect(localStorage.getItem(KEY)).toBeNull();
    else expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ ...DEFAULT_SETTINGS, ...changed });
  });

  it("still changes in memory when storage refuses writes", () => {
    const store = createSettingsStore();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(() => store.getState().updateSettings({ density: 14 })).not.toThrow();
    expect(store.getState().density).toBe(14);
  });
});
