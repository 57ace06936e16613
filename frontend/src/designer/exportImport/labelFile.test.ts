import { describe, expect, test } from "vitest";
import type { LabelElement } from "../../labels/types";
import {
  exportLabelName,
  labelFileName,
  labelFileText,
  readLabelFile,
  savedLabelFileName,
} from "./labelFile";

describe("label file name", () => {
  test.each([
    [58, 40, "label-58x40mm.json"],
    [101.6, 152.4, "label-101.6x152.4mm.json"],
    [40, 58, "label-40x58mm.json"],
    [70.25, 30, "label-70.25x30mm.json"],
    [0.1 + 0.2, 10, "label-0.30000000000000004x10mm.json"],
  ])("%d × %d mm gives %s", (width, height, name) => {
    expect(labelFileName({ width, height })).toBe(name);
  });
});

describe("exported label name", () => {
  test.each([
    ["", "Custom Label"],
    ["   ", "Custom Label"],
    ["  Shelf tag ", "Shelf tag"],
    ["Custom 58×40mm Label", "Custom 58×40mm Label"],
  ])("name field %j gives %j", (field, name) => {
    expect(exportLabelName(field)).toBe(name);
  });
});

describe("label file text", () => {
  const elements: LabelElement[] = [
    { id: "a", type: "line", x: 1, y: 2, width: 10, thickness: 2, rotation: 0 },
  ];
  // A size object built in another key order must still be written name, width, height.
  const size = JSON.parse('{"height":40,"width":58,"name":"58×40mm (Retail / Barcode)"}');

  test("keys in order, two-space indentation, ISO time with milliseconds", () => {
    const text = labelFileText("Shelf tag", size, elements, new Date(Date.UTC(2026, 8, 16, 8, 30)));
    expect(text).toBe(
      [
        "{",
        '  "name": "Shelf tag",',
        '  "size": {',
        '    "name": "58×40mm (Retail / Barcode)",',
        '    "width": 58,',
        '    "height": 40',
        "  },",
        '  "elements": [',
        "    {",
        '      "id": "a",',
        '      "type": "line",',
        '      "x": 1,',
        '      "y": 2,',
        '      "width": 10,',
        '      "thickness": 2,',
        '      "rotation": 0',
        "    }",
        "  ],",
        '  "exportedAt": "2026-09-16T08:30:00.000Z"',
        "}",
      ].join("\n"),
    );
  });

  test("what is written reads back as the same label", () => {
    const result = readLabelFile(labelFileText("Shelf tag", size, elements));
    expect(result).toEqual({ ok: true, name: "Shelf tag", size: { name: size.name, width: 58, height: 40 }, elements });
  });
});

describe("reading a label file", () => {
  const PARSE = { ok: false, message: "Could not parse JSON file." };
  const SCHEMA = { ok: false, message: "Invalid label JSON schema." };
  const size = { name: "Custom", width: 70, height: 30 };

  test.each([
    ["not JSON", "{name: 1", PARSE],
    ["empty text", "", PARSE],
    ["a JSON array", "[]", SCHEMA],
    ["null", "null", SCHEMA],
    ["a number", "42", SCHEMA],
    ["no size", JSON.stringify({ elements: [] }), SCHEMA],
    ["an empty size", JSON.stringify({ size: {}, elements: [] }), SCHEMA],
    ["a size that is a text", JSON.stringify({ size: "58x40", elements: [] }), SCHEMA],
    ["elements not a list", JSON.stringify({ size, elements: {} }), SCHEMA],
    ["no elements", JSON.stringify({ size }), SCHEMA],
    ["width 0", JSON.stringify({ size: { ...size, width: 0 }, elements: [] }), SCHEMA],
    ["negative height", JSON.stringify({ size: { ...size, height: -5 }, elements: [] }), SCHEMA],
    ["width as text", JSON.stringify({ size: { ...size, width: "70" }, elements: [] }), SCHEMA],
    ["height null (what JSON makes of Infinity)", '{"size":{"name":"x","width":70,"height":null},"elements":[]}', SCHEMA],
  ])("%s is refused", (_, text, outcome) => {
    expect(readLabelFile(text)).toEqual(outcome);
  });

  test.each([
    ["a name", { name: "Bin tag", size, elements: [] }, "Bin tag"],
    ["no name", { size, elements: [] }, "Custom Label"],
    ["an empty name", { name: "", size, elements: [] }, "Custom Label"],
    ["a name that is not text", { name: 7, size, elements: [] }, "Custom Label"],
  ])("a file with %s is taken as %j", (_, file, name) => {
    const result = readLabelFile(JSON.stringify(file));
    expect(result).toMatchObject({ ok: true, name, size });
  });

  test("a saved-label file exported from the library is accepted", () => {
    const saved = {
      id: "custom-label-01",
      name: "Tarvik Brand Product Tag",
      category: "retail",
      updatedAt: "2026-09-15T08:30:00.000Z",
      size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
      elements: [{ id: "el-1", type: "text", x: 4, y: 4, content: "T", fontSize: "3", bold: true, width: 50, height: 6 }],
    };
    const result = readLabelFile(JSON.stringify(saved, null, 2));
    expect(result).toEqual({ ok: true, name: saved.name, size: saved.size, elements: saved.elements });
  });

  test("elements are taken over as found, unknown kinds too; entries that are no objects are left out", () => {
    const elements = [{ type: "circle", x: 1, y: 1 }, null, 3, "text", [1], { type: "box", x: 0, y: 0 }];
    const result = readLabelFile(JSON.stringify({ size, elements }));
    expect(result).toMatchObject({ ok: true, elements: [{ type: "circle", x: 1, y: 1 }, { type: "box", x: 0, y: 0 }] });
  });

  test("a size without a usable name is named Custom", () => {
    expect(readLabelFile(JSON.stringify({ size: { width: 20, height: 10 }, elements: [] }))).toMatchObject({
      ok: true,
      size: { name: "Custom", width: 20, height: 10 },
    });
  });
});

describe("saved-label file name", () => {
  test.each([
    ["Pallet Tracking Shipping Label", "pallet-tracking-shipping-label-label.json"],
    ["Tarvik Brand Product Tag", "tarvik-brand-product-tag-label.json"],
    ["  Two\t\tTabs  and\nLines ", "-two-tabs-and-lines--label.json"],
    ["Ünïcode Name", "ünïcode-name-label.json"],
  ])("%j exports as %s", (name, file) => {
    expect(savedLabelFileName(name)).toBe(file);
  });
});
