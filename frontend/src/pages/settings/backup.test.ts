import { describe, expect, it } from "vitest";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import { DEFAULT_SETTINGS } from "../../stores/settingsStore";
import { backupFileName, backupText, planRestore, restoreMessage, unusableLabelReason } from "./backup";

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
const otherLabel = savedLabelSeed()[1];

// Shapes the designer's import accepts and "Save" keeps, which a restore must take back.
const oddButValid: [string, Record<string, unknown>][] = [
  ["a numeric fontSize", { id: "e1", type: "text", x: 1, y: 1, content: "A", fontSize: 3, bold: false, width: 20, height: 5 }],
  ["a text without width and height", { id: "e2", type: "text", x: 1, y: 1, content: "B", fontSize: "2", bold: false }],
  ["rotation null", { id: "e3", type: "line", x: 1, y: 1, width: 10, thickness: 1, rotation: null }],
  ["no x", { id: "e4", type: "box", y: 1, width: 10, height: 10, thickness: 1 }],
  ["a kind this version does not draw", { id: "e5", type: "ellipse", x: 1, y: 2 }],
];

describe("which library entries a restore can use", () => {
  it.each([
    ["a seed label", label, null],
    ...oddButValid.map(([name, element]) => [`an element with ${name}`, { ...label, elements: [element] }, null] as const),
    ["a label without id (it gets one)", { ...label, id: undefined }, null],
    ["a label without name or category", { size: label.size, elements: [] }, null],
    ["null", null, "not a label"],
    ["a number", 5, "not a label"],
    ["a list", [label], "not a label"],
    ["elements that are not a list", { ...label, elements: "none" }, "not a label"],
    ["no size", { ...label, size: undefined }, "no usable size"],
    ["a size of zero width", { ...label, size: { name: "x", width: 0, height: 10 } }, "no usable size"],
    ["a size in text", { ...label, size: { name: "x", width: "58", height: 40 } }, "no usable size"],
  ] as const)("%s", (_name, entry, reason) => {
    expect(unusableLabelReason(entry)).toBe(reason);
  });
});

describe("planRestore", () => {
  const settingsText = JSON.stringify({ density: 3 }, null, 2);
  const labelsText = JSON.stringify([label], null, 2);

  it.each([
    ["texts, as exported", { settings: settingsText, customLabels: labelsText }, { settings: { text: '{"density":3}', leftOut: [] }, customLabels: { text: JSON.stringify([label]), count: 1, leftOut: {} } }],
    [
      "objects and arrays in place of texts",
      { settings: { density: 3 }, customLabels: [label] },
      { settings: { text: '{"density":3}', leftOut: [] }, customLabels: { text: JSON.stringify([label]), count: 1, leftOut: {} } },
    ],
    ["neither field", { version: "1.0.0" }, { settings: "absent", customLabels: "absent" }],
    ["empty fields", { settings: "", customLabels: null }, { settings: "absent", customLabels: "absent" }],
    ["settings text that is not JSON", { settings: "{oops" }, { settings: "refused", customLabels: "absent" }],
    ["settings that are a number", { settings: 5 }, { settings: "refused", customLabels: "absent" }],
    ["settings that are a list (change nothing)", { settings: "[1]" }, { settings: { text: "[]", leftOut: [] }, customLabels: "absent" }],
    ["labels that are not a list", { customLabels: '{"a":1}' }, { settings: "absent", customLabels: "refused" }],
    // The network form stores any port it is given; only values of the wrong type are left out.
    ["a port of 70000", { settings: { networkPrinterPort: 70000 } }, { settings: { text: '{"networkPrinterPort":70000}', leftOut: [] }, customLabels: "absent" }],
    [
      "settings with fields of the wrong type",
      { settings: { density: "dark", networkPrinterIp: 5, autoCut: true } },
      { settings: { text: '{"density":"dark","networkPrinterIp":5,"autoCut":true}', leftOut: ["networkPrinterIp", "density"] }, customLabels: "absent" },
    ],
    [
      "one unusable label among good ones",
      { customLabels: [label, null, otherLabel, { ...label, id: "z", size: null }] },
      { settings: "absent", customLabels: { text: JSON.stringify([label, otherLabel]), count: 2, leftOut: { "not a label": 1, "no usable size": 1 } } },
    ],
  ])("%s", (_name, backup, plan) => {
    expect(planRestore(JSON.stringify(backup))).toEqual(plan);
  });

  it("gives a label without id an id of its own, keeping everything else", () => {
    const plan = planRestore(JSON.stringify({ customLabels: [{ ...label, id: "" }] }));
    if (typeof plan?.customLabels !== "object") throw new Error("not restored");
    const [restored] = JSON.parse(plan.customLabels.text);
    expect(restored.id).toMatch(/^[0-9a-f-]{36}$/);
    expect({ ...restored, id: "" }).toEqual({ ...label, id: "" });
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

  const many = (n: number) => Array.from({ length: n }, (_, i) => ({ ...label, id: `l${i}` }));
  it.each([
    ["one entry left out", { customLabels: [...many(14), 7] }, "Restored 14 labels; 1 entry was not a label and was left out"],
    ["several, for two reasons", { customLabels: [...many(1), 7, "x", { elements: [] }] }, "Restored 1 label; 2 entries were not labels and were left out; 1 entry had no usable size and was left out"],
    ["nothing left out", { customLabels: many(3) }, "Backup restored successfully!"],
    ["a setting left out", { settings: { density: "x" }, customLabels: many(2) }, "1 setting (density) was not valid and was left out"],
  ])("%s", (_name, backup, text) => {
    const plan = planRestore(JSON.stringify(backup))!;
    const outcome = (part: unknown) => (part === "absent" ? "absent" : "restored") as "absent" | "restored";
    expect(restoreMessage(outcome(plan.settings), outcome(plan.customLabels), plan)).toBe(text);
  });
});
