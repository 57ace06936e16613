import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { newDataRun } from "./data/dataRun";
import { barcodeErrors, barcodeWarnings, missingCharactersText } from "./printWarnings";

const barcode = (id: string, barcodeType: string, content: string): LabelElement => ({
  id,
  type: "barcode",
  x: 0,
  y: 0,
  content,
  barcodeType,
  width: 40,
  height: 10,
  showText: true,
});

const label = [barcode("sku", "EAN13", "{{SKU}}"), barcode("bin", "ITF", "{{Bin}}{{#}}"), barcode("fixed", "CODE39", "Größe")];
const data = {
  columns: ["SKU", "Bin"],
  rows: [
    { SKU: "590123412345", Bin: "1" },
    { SKU: "12345", Bin: "12" },
    { SKU: "", Bin: "7" },
  ],
};

describe("barcode warnings in the print dialog", () => {
  it.each([
    {
      name: "without data, placeholders are not checked",
      run: null,
      warnings: ["Barcode 3 (Code 39) takes only plain ASCII characters; the printer will skip it"],
    },
    {
      name: "data without rows is as no data",
      run: newDataRun("empty.csv", { columns: ["SKU", "Bin"], rows: [] }),
      warnings: ["Barcode 3 (Code 39) takes only plain ASCII characters; the printer will skip it"],
    },
    {
      name: "with data, barcodes filled in are checked row by row (serial numbers too), the others once",
      run: newDataRun("bins.csv", data),
      warnings: [
        "Barcode 3 (Code 39) takes only plain ASCII characters; the printer will skip it",
        "Row 2: Barcode 1 (EAN-13) needs 12 or 13 digits; the printer will skip it",
        "Row 2: Barcode 2 (Interleaved 2 of 5) needs an even number of digits; the printer will skip it",
        "Row 3: Barcode 1 (EAN-13) has no content; the printer will skip it",
      ],
    },
    {
      name: "only the chosen rows, named by their place in the file",
      run: { ...newDataRun("bins.csv", data), range: { from: 3, to: 3 }, serial: { start: 10, step: 1, width: 0 } },
      warnings: [
        "Barcode 3 (Code 39) takes only plain ASCII characters; the printer will skip it",
        "Row 3: Barcode 1 (EAN-13) has no content; the printer will skip it",
        // "7" and the serial number 10
        "Row 3: Barcode 2 (Interleaved 2 of 5) needs an even number of digits; the printer will skip it",
      ],
    },
  ])("$name", ({ run, warnings }) => {
    expect(barcodeWarnings(label, run)).toEqual(warnings);
  });
});

describe("barcode errors in the print dialog", () => {
  const pallet = [barcode("sscc", "GS1-128", "(00){{SSCC}}"), barcode("gtin", "ean13", "4006381333932"), barcode("name", "CODE128", "Łódź")];
  const rows = { columns: ["SSCC"], rows: [{ SSCC: "106141411234567897" }, { SSCC: "106141411234567898" }] };

  it("names the fixed ones once and the filled-in ones by row; a Code 128 beyond ISO 8859-1 stays a warning", () => {
    expect(barcodeErrors(pallet, newDataRun("pallets.csv", rows))).toEqual([
      "Barcode 2 (EAN-13): EAN-13 check digit should be 1, not 2: 4006381333931",
      "Row 2: Barcode 1 (GS1-128): (00) check digit should be 7, not 8",
    ]);
    expect(barcodeWarnings(pallet, newDataRun("pallets.csv", rows))).toEqual([
      'Barcode 3 (Code 128) cannot carry "Ł", "ź": it would scan as other characters',
    ]);
  });

  it("leaves placeholders alone without data", () => {
    expect(barcodeErrors([pallet[0]], null)).toEqual([]);
  });
});

it("names the characters no font has", () => {
  expect(missingCharactersText(["☃", "✈"])).toBe("These characters cannot be drawn and will print as boxes: ☃ ✈");
});
