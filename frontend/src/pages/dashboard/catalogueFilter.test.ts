import { describe, expect, it } from "vitest";
import { TEMPLATE_CATEGORIES, sizeCaption } from "./catalogueFilter";

describe("the catalogue's categories", () => {
  it("has the eight category buttons in order", () => {
    expect(TEMPLATE_CATEGORIES.map((c) => c.text)).toEqual([
      "All Templates",
      "Retail & Pricing",
      "Shipping & Logistics",
      "Warehouse & Asset",
      "Food & Deli",
      "Medical & Lab",
      "Badges & Office",
      "Warning & Handling",
    ]);
  });
});

describe("sizeCaption", () => {
  it.each([
    ["58×40mm (Retail / Barcode)", "58×40mm"],
    ['101.6×152.4mm (4"×6" Shipping)', "101.6×152.4mm"],
    ["Custom", "Custom"],
  ])("%s -> %s", (name, caption) => {
    expect(sizeCaption(name)).toBe(caption);
  });
});
