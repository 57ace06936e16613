import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { newDataRun } from "./data/dataRun";
import { barcodeWarnings, missingCharactersText } from "./printWarnings";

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
        "Row 2: Barcode 2 (ITF) needs an even number of digits; the printer will skip it",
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
        "Row 3: Barcode 2 (ITF) needs an even number of digits; the printer will skip it",
      ],
    },
  ])("$name", ({ run, warnings }) => {
    expect(barcodeWarnings(label, run)).toEqual(warnings);
  });
});

it("names the characters no font has", () => {
  expect(missingCharactersText(["☃", "✈"])).toBe("These characters cannot be drawn and will print as boxes: ☃ ✈");
});
