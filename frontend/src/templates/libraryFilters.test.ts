import { describe, expect, test } from "vitest";
import { savedLabelSeed } from "../stores/savedLabelSeed";
import { LABEL_TEMPLATES } from "./catalogue";
import { filterSavedLabels, filterTemplates, showableLabels, sizeBadge, sizeBadgeOf } from "./libraryFilters";

describe("template filter", () => {
  test.each([
    ["all", "", LABEL_TEMPLATES.map((t) => t.name)],
    ["all", "  SHIPPING ", ['Standard 4"×6" Shipping Waybill', "Amazon FBA Box & Carton Label"]],
    ["all", "   ", LABEL_TEMPLATES.map((t) => t.name)],
    ["food", "shipping", []],
    ["warning", "", ["Fragile / Handle With Care"]],
    ["inventory", "", ["Warehouse Asset Tag", "Warehouse Bin & Rack Locator", "Return Merchandise (RMA) Tag"]],
    // Matched through the size's name only.
    ["all", "jewelry wrap", ["Jewelry & Cable Dumbbell Tag"]],
    // Matched through the description only.
    ["all", "allergen", ["Food Expiration & Allergen Tag"]],
    ["medical", "zzz", []],
  ] as const)("category %s, search %j", (category, search, names) => {
    expect(filterTemplates(LABEL_TEMPLATES, category, search).map((t) => t.name)).toEqual(names);
  });
});

describe("saved-label filter", () => {
  const seed = showableLabels(savedLabelSeed());
  test.each([
    ["", ["Tarvik Brand Product Tag", "Pallet Tracking Shipping Label"]],
    ["hangtag", ["Tarvik Brand Product Tag"]],
    ['4"×6"', ["Pallet Tracking Shipping Label"]],
    ["58×40mm", ["Tarvik Brand Product Tag"]],
    ["nothing like it", []],
  ])("search %j", (search, names) => {
    expect(filterSavedLabels(seed, search).map((l) => l.name)).toEqual(names);
  });
});

describe("library entries that can be shown", () => {
  const good = savedLabelSeed()[0];
  test.each([
    ["null", null],
    ["a number", 3],
    ["an array", [good]],
    ["no id", { ...good, id: undefined }],
    ["a numeric id", { ...good, id: 7 }],
    ["no size", { ...good, size: undefined }],
    ["a size with a text width", { ...good, size: { name: "x", width: "58", height: 40 } }],
    ["a size of zero height", { ...good, size: { name: "x", width: 58, height: 0 } }],
    ["no elements", { ...good, elements: undefined }],
    ["elements as an object", { ...good, elements: {} }],
  ])("an entry with %s is skipped, the rest stay", (_, bad) => {
    const shown = showableLabels([bad, good]);
    expect(shown.map((l) => l.label)).toEqual([good]);
  });

  test("wrong-typed texts get fallbacks; element entries that are no objects are dropped", () => {
    const odd = { ...good, id: "odd", name: 12, description: ["x"], size: { width: 20, height: 10 }, elements: [null, good.elements[0]] };
    expect(showableLabels([odd])).toEqual([
      { label: odd, name: "Untitled label", description: undefined, size: { name: "Custom", width: 20, height: 10 }, elements: [good.elements[0]] },
    ]);
  });
});

test.each([
  ["58×40mm (Retail / Barcode)", "58×40mm"],
  ['101.6×152.4mm (4"×6" Shipping)', "101.6×152.4mm"],
  ["Custom", "Custom"],
])("size badge of %j is %j", (name, badge) => {
  expect(sizeBadge(name)).toBe(badge);
});

test.each([
  [{ name: "Custom", width: 100, height: 150 }, "100×150mm"],
  [{ name: "58×40mm (Retail / Barcode)", width: 58, height: 40 }, "58×40mm"],
  [{ name: "40×58mm (Portrait)", width: 40, height: 58 }, "40×58mm"],
  [{ name: "Custom", width: 0, height: 150 }, "Custom"],
])("a card shows the label's own size: %j is %j", (size, badge) => {
  expect(sizeBadgeOf(size)).toBe(badge);
});
