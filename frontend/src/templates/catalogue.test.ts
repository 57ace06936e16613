import { describe, expect, test } from "vitest";
import type { LabelElement } from "../labels/types";
import { SITE_URL } from "../shell/site";
import { LABEL_TEMPLATES, type LabelTemplate } from "./catalogue";

type Kind = LabelElement["type"];

// id, size name, width, height, element count by kind, in catalogue order.
const ROWS: [string, string, number, number, Partial<Record<Kind, number>>][] = [
  ["retail-barcode-58x40", "58×40mm (Retail / Barcode)", 58, 40, { text: 4, barcode: 1 }],
  ["price-tag-40x30", "40×30mm (Jewelry / Price)", 40, 30, { text: 4, barcode: 1 }],
  ["jewelry-dumbbell-40x25", "40×25mm (Jewelry Wrap)", 40, 25, { text: 5, barcode: 1, line: 1 }],
  ["shipping-4x6", '101.6×152.4mm (4"×6" Shipping)', 101.6, 152.4, { text: 14, line: 4, box: 2, qrcode: 1, barcode: 1 }],
  ["amazon-fba-4x6", '101.6×152.4mm (4"×6" Shipping)', 101.6, 152.4, { text: 10, line: 4, box: 2, barcode: 2 }],
  ["food-expiry-58x40", "58×40mm (Retail / Barcode)", 58, 40, { text: 8, line: 1, barcode: 1 }],
  ["medical-specimen-50x30", "50×30mm (Medical / Specimen)", 50, 30, { text: 4, barcode: 1 }],
  ["inventory-asset-80x50", "80×50mm (Medium / Storage)", 80, 50, { text: 6, box: 1, line: 1, qrcode: 1 }],
  ["warehouse-bin-70x30", "70×30mm (Warehouse Bin)", 70, 30, { text: 2, box: 1, barcode: 1 }],
  ["visitor-badge-80x50", "80×50mm (Medium / Storage)", 80, 50, { text: 6, box: 2, line: 1, qrcode: 1 }],
  ["rma-return-75x50", "75×50mm (RMA Return)", 75, 50, { text: 6, box: 4, line: 1, barcode: 1 }],
  ["fragile-warning-80x50", "80×50mm (Medium / Storage)", 80, 50, { text: 3, box: 2, line: 1, barcode: 1 }],
];

const GIVEN = new Set(["retail-barcode-58x40", "inventory-asset-80x50", "rma-return-75x50"]);

function countByKind(t: LabelTemplate): Partial<Record<Kind, number>> {
  const out: Partial<Record<Kind, number>> = {};
  for (const el of t.elements) out[el.type] = (out[el.type] ?? 0) + 1;
  return out;
}

// What the printer draws, in mm at 8 dots/mm: glyph width, line step and glyph height per fontSize.
const FONT_MM: Record<string, { w: number; step: number; h: number }> = {
  "1": { w: 1, step: 2, h: 1.5 },
  "2": { w: 1.5, step: 3, h: 2.5 },
  "3": { w: 2, step: 3.75, h: 3 },
  "4": { w: 4, step: 9.5, h: 6 },
  "5": { w: 6, step: 13, h: 8 },
};

/** Code 128 at a 0.25 mm module: all digits in pairs use set C, anything else at worst set B. */
function code128WidthMm(content: string): number {
  const symbols = /^(\d\d)+$/.test(content) ? content.length / 2 : content.length;
  return ((symbols + 3) * 11 + 2) * 0.25;
}

/** The element's extent on the label: its stored box, and for text and barcodes what the printer makes of it. */
function extents(el: LabelElement): { w: number; h: number }[] {
  switch (el.type) {
    case "text": {
      const f = FONT_MM[el.fontSize];
      const lines = el.content.split("\n");
      const printed = { w: Math.max(...lines.map((l) => l.length)) * f.w, h: (lines.length - 1) * f.step + f.h };
      return [{ w: el.width, h: el.height }, printed];
    }
    case "barcode":
      // The human-readable line adds about 3 mm under the bars.
      return [{ w: el.width, h: el.height + (el.showText ? 3 : 0) }, { w: code128WidthMm(el.content), h: el.height }];
    case "qrcode":
      return [{ w: el.size, h: el.size }];
    case "image":
      return [{ w: el.width, h: el.height }];
    case "line":
      return [{ w: el.width, h: el.thickness / 4 }];
    case "box":
      return [{ w: el.width, h: el.height }];
  }
}

describe("built-in templates", () => {
  test("twelve templates in catalogue order", () => {
    expect(LABEL_TEMPLATES.map((t) => t.id)).toEqual(ROWS.map((r) => r[0]));
  });

  test.each(ROWS)("%s: size %s (%d × %d) and elements by kind", (id, sizeName, width, height, kinds) => {
    const t = LABEL_TEMPLATES.find((x) => x.id === id)!;
    expect(t.size).toEqual({ name: sizeName, width, height });
    expect(countByKind(t)).toEqual(kinds);
  });

  test.each(LABEL_TEMPLATES.map((t) => [t.id, t] as const))("%s: ids unique, rotation 0, CODE128 and level M", (_, t) => {
    const ids = t.elements.map((e) => e.id);
    expect(new Set(ids).size).toBe(ids.length);
    for (const el of t.elements) {
      expect(el.id).toMatch(/^[a-z0-9-]{1,20}$/);
      expect(el.rotation).toBe(0);
      if (el.type === "barcode") expect(el.barcodeType).toBe("CODE128");
      if (el.type === "qrcode") expect(el.errorCorrection).toBe("M");
      if (el.type === "qrcode") expect(el.content.startsWith(`${SITE_URL}/`)).toBe(true);
    }
  });

  test.each(LABEL_TEMPLATES.filter((t) => !GIVEN.has(t.id)).map((t) => [t.id, t] as const))(
    "%s: every element, as stored and as printed, lies on the label",
    (_, t) => {
      for (const el of t.elements) {
        for (const { w, h } of extents(el)) {
          expect(el.x, el.id).toBeGreaterThanOrEqual(0);
          expect(el.y, el.id).toBeGreaterThanOrEqual(0);
          expect(el.x + w, el.id).toBeLessThanOrEqual(t.size.width);
          expect(el.y + h, el.id).toBeLessThanOrEqual(t.size.height);
        }
      }
    },
  );

  test("categories and names of the catalogue", () => {
    expect(LABEL_TEMPLATES.map((t) => [t.name, t.category])).toEqual([
      ["Retail SKU & Barcode", "retail"],
      ["Compact Price Tag", "retail"],
      ["Jewelry & Cable Dumbbell Tag", "retail"],
      ['Standard 4"×6" Shipping Waybill', "shipping"],
      ["Amazon FBA Box & Carton Label", "shipping"],
      ["Food Expiration & Allergen Tag", "food"],
      ["Medical & Lab Specimen Tube Tag", "medical"],
      ["Warehouse Asset Tag", "inventory"],
      ["Warehouse Bin & Rack Locator", "inventory"],
      ["Conference & Visitor Access Badge", "office"],
      ["Return Merchandise (RMA) Tag", "inventory"],
      ["Fragile / Handle With Care", "warning"],
    ]);
  });
});

// id, type, x, y, then the kind's fields as listed for the three templates given in full.
type Row = [string, Kind, number, number, ...unknown[]];
const FULL: Record<string, Row[]> = {
  "retail-barcode-58x40": [
    ["title", "text", 4, 3, "ORGANIC COFFEE BEANS", "3", true, 50, 5],
    ["subtitle", "text", 4, 9, "Dark Roast 250g | Fair Trade", "1", false, 50, 4],
    ["barcode", "barcode", 4, 15, "793573194012", "CODE128", 50, 12, true],
    ["sku", "text", 4, 32, "SKU: CF-250-DRK", "1", false, 28, 4],
    ["price", "text", 35, 30, "$14.99", "4", true, 19, 7],
  ],
  "inventory-asset-80x50": [
    ["border", "box", 2, 2, 76, 46, 2],
    ["header", "text", 6, 5, "PROPERTY OF TARVIK LOGISTICS", "2", true, 68, 4],
    ["div1", "line", 6, 10, 68, 2],
    ["qr", "qrcode", 6, 14, `${SITE_URL}/assets/item/AST-884920`, 24, "M"],
    ["asset-id-label", "text", 34, 14, "ASSET ID:", "1", false, 38, 3],
    ["asset-id", "text", 34, 18, "AST-884920", "3", true, 38, 5],
    ["dept", "text", 34, 26, "Dept: Fulfillment Center B", "1", false, 38, 3],
    ["serial", "text", 34, 31, "SN: 2026-X99-4401", "1", false, 38, 3],
    ["warning", "text", 6, 42, "DO NOT REMOVE OR TAMPER WITH THIS TAG", "1", false, 68, 3],
  ],
  "rma-return-75x50": [
    ["outer-box", "box", 2, 2, 71, 46, 2],
    ["title", "text", 5, 5, "RETURN MERCHANDISE AUTH (RMA)", "2", true, 64, 4],
    ["divider", "line", 5, 10, 64, 1],
    ["rma-label", "text", 5, 12, "RMA #: RMA-2026-9941", "2", true, 64, 4],
    ["rma-barcode", "barcode", 5, 18, "RMA20269941", "CODE128", 64, 12, false],
    ["reason", "text", 5, 33, "Reason: Defective Unit / Exchange Requested", "1", false, 64, 3],
    ["inspect-box-1", "box", 5, 38, 4, 4, 1],
    ["inspect-text-1", "text", 11, 39, "Passed QA", "1", false, 18, 3],
    ["inspect-box-2", "box", 32, 38, 4, 4, 1],
    ["inspect-text-2", "text", 38, 39, "Restock Fee", "1", false, 18, 3],
    ["inspect-box-3", "box", 58, 38, 4, 4, 1],
    ["inspect-text-3", "text", 64, 39, "Scrap", "1", false, 12, 3],
  ],
};

const FIELDS: Record<Kind, string[]> = {
  text: ["content", "fontSize", "bold", "width", "height"],
  barcode: ["content", "barcodeType", "width", "height", "showText"],
  qrcode: ["content", "size", "errorCorrection"],
  line: ["width", "thickness"],
  box: ["width", "height", "thickness"],
  image: ["width", "height", "data"],
};

function expectedElement([id, type, x, y, ...rest]: Row): Record<string, unknown> {
  const out: Record<string, unknown> = { id, type, x, y, rotation: 0 };
  FIELDS[type].forEach((f, i) => (out[f] = rest[i]));
  return out;
}

describe.each(Object.entries(FULL))("%s, given in full", (id, rows) => {
  test("holds exactly the listed elements in order", () => {
    const t = LABEL_TEMPLATES.find((x) => x.id === id)!;
    expect(t.elements).toEqual(rows.map(expectedElement));
  });
});
