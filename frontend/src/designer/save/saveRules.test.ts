import { expect, test } from "vitest";
import type { LabelElement } from "../../labels/types";
import { defaultSaveName, dimensionsLine, savedLabelFrom } from "./saveRules";

test.each([
  ["58×40mm (Retail / Barcode)", "Custom 58×40mm Label"],
  ["Custom", "Custom Custom Label"],
  ['101.6×152.4mm (4"×6" Shipping)', "Custom 101.6×152.4mm Label"],
  ["40×58mm (Portrait)", "Custom 40×58mm Label"],
  ["", "Custom  Label"],
])("size %j suggests the name %j", (sizeName, name) => {
  expect(defaultSaveName(sizeName)).toBe(name);
});

test("dimensions line", () => {
  expect(dimensionsLine({ name: "x", width: 101.6, height: 152.4 }, 1)).toBe("Dimensions: 101.6 × 152.4 mm • 1 element(s)");
});

test.each([
  [{ name: "  Shelf tag ", category: "food", description: "  deli  " }, { name: "Shelf tag", category: "food", description: "deli" }],
  [{ name: "Shelf tag", category: "retail", description: "   " }, { name: "Shelf tag", category: "retail" }],
])("the saved record takes trimmed texts and no id", (fields, expected) => {
  const elements: LabelElement[] = [{ id: "e1", type: "box", x: 1, y: 1, width: 5, height: 5, thickness: 1 }];
  const size = { name: "Custom", width: 70, height: 30 };
  const record = savedLabelFrom(fields, size, elements);
  expect(record).toEqual({ ...expected, size, elements });
  expect(record).not.toHaveProperty("id");
  // A copy: later edits on the canvas do not reach the library.
  expect(record.elements[0]).not.toBe(elements[0]);
  expect(record.size).not.toBe(size);
});
