import { describe, expect, it } from "vitest";
import { fieldsFor, settingsHeader } from "./fieldTable";
import { layerLabel } from "./layerLabel";

describe("layer labels", () => {
  it.each([
    [{ type: "text", content: "Hello" }, "Hello"],
    [{ type: "text", content: "" }, "Text"],
    [{ type: "text" }, "Text"],
    [{ type: "text", content: 42 }, "42"],
    [{ type: "barcode", barcodeType: "CODE128", content: "123" }, "CODE128: 123"],
    [{ type: "barcode", barcodeType: "CODE128", content: "" }, "CODE128: "],
    [{ type: "qrcode", content: "https://x.y" }, "QR: https://x.y"],
    [{ type: "line", width: 50 }, "Line 50mm"],
    [{ type: "line", width: 95.6 }, "Line 95.6mm"],
    [{ type: "line", width: 52.0 }, "Line 52mm"],
    [{ type: "box", width: 54, height: 36 }, "Box 54×36mm"],
    [{ type: "box", width: 97.6, height: 148.4 }, "Box 97.6×148.4mm"],
    [{ type: "circle" }, "circle"],
    [{}, "Element"],
    [null, "Element"],
  ])("%j is listed as %j", (el, expected) => {
    expect(layerLabel(el)).toBe(expected);
  });
});

describe("property fields", () => {
  it.each([
    ["text", ["X (mm)", "Y (mm)", "Text Content", "Typeface", "Font Size", "Bold Multiplier (Double Dot)", "White on Black", "Rotation (°)"]],
    ["barcode", ["X (mm)", "Y (mm)", "Barcode Value", "Symbology", "Height (mm)", "Show Human-Readable Value", "Rotation (°)"]],
    ["qrcode", ["X (mm)", "Y (mm)", "QR Content (URL or Text)", "Size (mm)", "Error Recovery", "Rotation (°)"]],
    ["line", ["X (mm)", "Y (mm)", "Length (mm)", "Thickness (px)", "Rotation (°)"]],
    ["box", ["X (mm)", "Y (mm)", "Width (mm)", "Height (mm)", "Border (px)", "Corner Radius (mm)", "Filled (solid black)", "Rotation (°)"]],
    ["circle", ["X (mm)", "Y (mm)", "Rotation (°)"]],
    [undefined, ["X (mm)", "Y (mm)", "Rotation (°)"]],
  ])("%s has its fields in order", (type, labels) => {
    expect(fieldsFor(type).map((f) => f.label)).toEqual(labels);
  });

  it("a text in a typeface has its size in points, style, alignment and box instead of the printer's sizes", () => {
    expect(fieldsFor("text", true).map((f) => f.label)).toEqual([
      "X (mm)",
      "Y (mm)",
      "Text Content",
      "Typeface",
      "Size (pt)",
      "Alignment",
      "Bold",
      "Italic",
      "Width (mm)",
      "Height (mm)",
      "White on Black",
      "Rotation (°)",
    ]);
    // Only texts have typefaces.
    expect(fieldsFor("box", true)).toEqual(fieldsFor("box"));
  });

  it.each([
    ["text", "Text Settings"],
    ["barcode", "Barcode Settings"],
    ["qrcode", "Qrcode Settings"],
    ["line", "Line Settings"],
    ["box", "Box Settings"],
    [undefined, "Element Settings"],
  ])("header of %s", (type, header) => {
    expect(settingsHeader(type)).toBe(header);
  });
});
