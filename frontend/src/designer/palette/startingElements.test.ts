import { describe, expect, it } from "vitest";
import { DEFAULT_QR_CONTENT } from "../defaults";
import { PALETTE_ENTRIES, startingElement } from "./startingElements";

describe("palette entries", () => {
  it("are the six kinds in order with their texts and tooltips", () => {
    expect(PALETTE_ENTRIES.map((e) => [e.kind, e.text, e.tooltip])).toEqual([
      ["text", "Text", "Add Text"],
      ["barcode", "Barcode", "Add Barcode"],
      ["qrcode", "QR Code", "Add QR Code"],
      ["line", "Line", "Add Divider Line"],
      ["box", "Box", "Add Rectangle Box"],
      ["image", "Image", "Add Image"],
    ]);
  });
});

describe("starting records", () => {
  it.each([
    // size, kind, expected record
    [[58, 40], "text", { type: "text", x: 4, y: 4, content: "Sample Text", fontSize: "3", bold: false, rotation: 0, width: 40, height: 8 }],
    [[58, 40], "barcode", { type: "barcode", x: 4, y: 16, content: "1234567890", barcodeType: "CODE128", width: 48, height: 12, showText: true, rotation: 0 }],
    [[40, 30], "barcode", { width: 32 }],
    [[12, 12], "barcode", { x: 4, width: 4 }],
    // No room for the 4 mm margins: the middle half of the label.
    [[8.5, 12], "barcode", { x: 4, width: 0.5 }],
    [[8, 12], "barcode", { x: 2, width: 4 }],
    [[6, 30], "barcode", { x: 1.5, width: 3 }],
    [[1, 30], "barcode", { x: 0.3, width: 0.5 }],
    [[0.1, 30], "barcode", { x: 0, width: 0.1 }],
    [[58, 40], "qrcode", { type: "qrcode", x: 4, y: 8, content: DEFAULT_QR_CONTENT, size: 18, errorCorrection: "M", rotation: 0 }],
    [[58, 40], "line", { type: "line", x: 3, y: 26, width: 52, thickness: 2, rotation: 0 }],
    [[40, 30], "line", { width: 34 }],
    [[12, 12], "line", { width: 10 }],
    [[58, 40], "box", { type: "box", x: 2, y: 2, width: 54, height: 36, thickness: 1, rotation: 0 }],
    [[40, 30], "box", { width: 36, height: 26 }],
    [[12, 12], "box", { width: 10, height: 10 }],
    [[101.6, 152.4], "box", { width: 97.6, height: 148.4 }],
  ] as const)("%j %s", ([width, height], kind, expected) => {
    const record = startingElement(kind, { width, height });
    if ("type" in expected) expect(record).toEqual(expected);
    else expect(record).toMatchObject(expected);
  });

  it("gives a fresh record each time", () => {
    const a = startingElement("text", { width: 58, height: 40 });
    const b = startingElement("text", { width: 58, height: 40 });
    expect(a).not.toBe(b);
  });
});
