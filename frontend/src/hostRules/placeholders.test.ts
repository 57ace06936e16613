import { describe, expect, it } from "vitest";
import {
  type Segment,
  fillRow,
  parsePlaceholders,
  placeholderNames,
  quantityOf,
  serialText,
  unmatchedPlaceholders,
} from "./placeholders";
import type { LabelElement } from "../labels/types";

const text = (content: string): LabelElement => ({
  id: content,
  type: "text",
  x: 0,
  y: 0,
  content,
  fontSize: "2",
  bold: false,
  width: 10,
  height: 4,
});

describe("parsePlaceholders (the host's reading)", () => {
  it.each<[string, Segment[]]>([
    ["SKU 12345", [{ kind: "text", text: "SKU 12345" }]],
    ["", []],
    ["Price: {{Unit Price}} EUR", [{ kind: "text", text: "Price: " }, { kind: "column", name: "Unit Price" }, { kind: "text", text: " EUR" }]],
    ["{{  Unit Price\t}}", [{ kind: "column", name: "Unit Price" }]],
    ["BOX-{{ # }}", [{ kind: "text", text: "BOX-" }, { kind: "serial" }]],
    ["{{Item #}}", [{ kind: "column", name: "Item #" }]],
    ["{{{{Name}}", [{ kind: "text", text: "{{Name}}" }]],
    ["{{{{x}}}}", [{ kind: "text", text: "{{x}}" }]],
    ["}}}}{{Name}}", [{ kind: "text", text: "}}" }, { kind: "column", name: "Name" }]],
    ["a {{ b", [{ kind: "text", text: "a {{ b" }]],
    ["{a} }} {", [{ kind: "text", text: "{a} }} {" }]],
    ["{{a}}}", [{ kind: "column", name: "a" }, { kind: "text", text: "}" }]],
  ])("%j", (content, segments) => {
    expect(parsePlaceholders(content)).toEqual(segments);
  });
});

describe("placeholders of a label", () => {
  const elements: LabelElement[] = [
    text("{{Name}} {{#}}"),
    { id: "b", type: "barcode", x: 0, y: 0, content: "{{ SKU }}", barcodeType: "CODE128", width: 30, height: 10, showText: true },
    { id: "l", type: "line", x: 0, y: 0, width: 10, thickness: 1 },
    text("{{Name}} again, {{{{literal}}}}"),
  ];

  it("names each column once, in order, and flags those no column provides", () => {
    expect(placeholderNames(elements)).toEqual(["Name", "SKU"]);
    expect(unmatchedPlaceholders(elements, [" Name ", "Price"])).toEqual(["{{SKU}}"]);
    expect(unmatchedPlaceholders(elements, ["Name", "SKU"])).toEqual([]);
  });

  it("fills one row for the preview, leaving elements without placeholders as they are", () => {
    const filled = fillRow(elements, { Name: "Tea", SKU: "400638" }, { start: 7, step: 3, width: 4 }, 2);
    expect(filled.map((e) => ("content" in e ? e.content : e.type))).toEqual([
      "Tea 0013",
      "400638",
      "line",
      "Tea again, {{literal}}",
    ]);
    expect(filled[2]).toBe(elements[2]);
  });
});

describe("serial numbers and quantities", () => {
  it.each([
    [{ start: 1, step: 1, width: 0 }, 0, "1"],
    [{ start: 1000, step: 5, width: 0 }, 3, "1015"],
    [{ start: 7, step: 1, width: 6 }, 0, "000007"],
    [{ start: 123456, step: 1, width: 3 }, 1, "123457"],
    [{ start: 0, step: -1, width: 4 }, 5, "-005"],
  ])("%j row %i is %s", (serial, index, expected) => {
    expect(serialText(serial, index)).toBe(expected);
  });

  it.each([
    ["", 1],
    [undefined, 1],
    ["  ", 1],
    ["0", 1],
    ["3", 3],
    [" 12 ", 12],
    ["two", null],
    ["2.5", null],
    ["-1", null],
    ["+2", null],
    ["4294967296", null],
  ])("quantity %j gives %j", (cell, copies) => {
    expect(quantityOf(cell)).toBe(copies);
  });
});
