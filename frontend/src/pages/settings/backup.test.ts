import { describe, expect, it } from "vitest";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import { DEFAULT_SETTINGS } from "../../stores/settingsStore";
import { backupFileName, backupText, isRestorableLibrary, isRestorableSettings, planRestore, restoreMessage } from "./backup";

const at = new Date("2026-09-16T23:30:05.123Z");

describe("backup file", () => {
  it.each([
    ["2026-09-16T23:30:05.123Z", "tarvik-print-backup-2026-09-16.json"],
    ["2026-01-02T00:00:00.000Z", "tarvik-print-backup-2026-01-02.json"],
  ])("exported at %s is named %s (the UTC date)", (iso, name) => {
    expect(backupFileName(new Date(iso))).toBe(name);
  });

  it("holds four fields in order, the two exports as texts, indented by two spaces", () => {
    const settings = JSON.stringify(DEFAULT_SETTINGS, null, 2);
    const labels = JSON.stringify(savedLabelSeed(), null, 2);
    const text = backupText(settings, labels, at);
    const parsed = JSON.parse(text);
    expect(Object.keys(parsed)).toEqual(["version", "exportedAt", "settings", "customLabels"]);
    expect(parsed).toEqual({ version: "1.0.0", exportedAt: "2026-09-16T23:30:05.123Z", settings, customLabels: labels });
    expect(text.split("\n")[1]).toBe('  "version": "1.0.0",');
    expect(typeof parsed.settings).toBe("string");
  });
});

const label = savedLabelSeed()[0];

describe("what a restore accepts", () => {
  it.each([
    ["the defaults", DEFAULT_SETTINGS, true],
    ["a partial record", { density: 12 }, true],
    ["unknown fields", { theme: "dark" }, true],
    ["an array (changes nothing)", [], true],
    ["density out of range", { density: 40 }, false],
    ["density as text", { density: "12" }, false],
    ["a paper width not offered", { paperWidth: "200mm" }, false],
    ["a port of text", { networkPrinterPort: "9100" }, false],
    ["a switch as text", { soundFeedback: "yes" }, false],
    ["null", null, false],
    ["a number", 5, false],
  ])("settings: %s -> %s", (_name, value, ok) => {
    expect(isRestorableSettings(value)).toBe(ok);
  });

  it.each([
    ["the seed library", savedLabelSeed(), true],
    ["an empty list", [], true],
    ["an element of a kind this version does not draw", [{ ...label, elements: [{ id: "e", type: "ellipse", x: 1, y: 2 }] }], true],
    ["an object, not a list", { labels: [] }, false],
    ["a number among the labels", [label, 5], false],
    ["a label without size", [{ ...label, size: undefined }], false],
    ["a size of zero width", [{ ...label, size: { name: "x", width: 0, height: 10 } }], false],
    ["elements that are not a list", [{ ...label, elements: "none" }], false],
    ["a label without id", [{ ...label, id: "" }], false],
    ["a text element without content", [{ ...label, elements: [{ id: "e", type: "text", x: 1, y: 1, fontSize: "2", bold: false, width: 5, height: 5 }] }], false],
    ["an element at a position of text", [{ ...label, elements: [{ ...label.elements[0], x: "4" }] }], false],
  ])("labels: %s -> %s", (_name, value, ok) => {
    expect(isRestorableLibrary(value)).toBe(ok);
  });
});

describe("planRestore", () => {
  const settingsText = JSON.stringify({ density: 3 }, null, 2);
  const labelsText = JSON.stringify([label], null, 2);

  it.each([
    ["texts, as exported", { settings: settingsText, customLabels: labelsText }, { settings: { text: settingsText }, customLabels: { text: labelsText } }],
    [
      "objects and arrays in place of texts",
      { settings: { density: 3 }, customLabels: [label] },
      { settings: { text: '{"density":3}' }, customLabels: { text: JSON.stringify([label]) } },
    ],
    ["neither field", { version: "1.0.0" }, { settings: "absent", customLabels: "absent" }],
    ["empty fields", { settings: "", customLabels: null }, { settings: "absent", customLabels: "absent" }],
    ["settings text that is not JSON", { settings: "{oops" }, { settings: "refused", customLabels: "absent" }],
    ["labels that are not a list", { customLabels: '{"a":1}' }, { settings: "absent", customLabels: "refused" }],
    ["settings of the wrong shape", { settings: { density: "dark" }, customLabels: labelsText }, { settings: "refused", customLabels: { text: labelsText } }],
  ])("%s", (_name, backup, plan) => {
    expect(planRestore(JSON.stringify(backup))).toEqual(plan);
  });

  it.each([["not JSON", "{ nope"], ["JSON but not an object", "[1, 2]"], ["null", "null"]])("%s is not a backup", (_name, text) => {
    expect(planRestore(text)).toBeUndefined();
  });
});

describe("restoreMessage", () => {
  it.each([
    ["restored", "restored", "Backup restored successfully!"],
    ["absent", "absent", "Backup restored successfully!"],
    ["refused", "restored", "Backup restored, except the settings: they are not valid in this file and were left unchanged."],
    ["restored", "refused", "Backup restored, except the saved labels: they are not valid in this file and were left unchanged."],
    ["absent", "refused", "Nothing was restored: the backup's saved labels are not valid."],
    ["refused", "refused", "Nothing was restored: the backup's settings and saved labels are not valid."],
  ] as const)("settings %s, labels %s", (s, l, text) => {
    expect(restoreMessage(s, l)).toBe(text);
  });
});
