import { describe, expect, it } from "vitest";
import { LABEL_TEMPLATES } from "../../templates/catalogue";
import { TEMPLATE_CATEGORIES, filterTemplates, sizeCaption } from "./catalogueFilter";

const ids = (category: string, search: string) => filterTemplates(LABEL_TEMPLATES, category, search).map((t) => t.id);

describe("filterTemplates over the built-in catalogue", () => {
  it.each([
    ["all, empty search: everything in list order", "all", "", LABEL_TEMPLATES.map((t) => t.id)],
    ["food only", "food", "", ["food-expiry-58x40"]],
    ["warning only", "warning", "", ["fragile-warning-80x50"]],
    ["a size name in any category", "all", "40×30", ["price-tag-40x30"]],
    ["through the size name", "all", "shipping", ["shipping-4x6", "amazon-fba-4x6"]],
    ["a search of spaces filters nothing", "all", "   ", LABEL_TEMPLATES.map((t) => t.id)],
    ["trimmed and case-blind", "all", "  WAREHOUSE ", ["inventory-asset-80x50", "warehouse-bin-70x30"]],
    ["category and search together, nothing left", "food", "shipping", []],
    ["by description", "all", "allergen", ["food-expiry-58x40"]],
  ])("%s", (_name, category, search, expected) => {
    expect(ids(category, search)).toEqual(expected);
  });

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
