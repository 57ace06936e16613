import { describe, expect, test } from "vitest";
import { elementView, strokePx } from "./elementView";
import { gridLines, visibleGridLines } from "./gridDots";
import { rulerMarks } from "./rulerMarks";
import { acceptFrame, storedAfterResize } from "./transformResult";

describe("ruler numbers", () => {
  test.each([
    // length mm, zoom p, labels, position of the last label
    { length: 58, p: 4, labels: ["0", "10", "20", "30", "40", "50"], last: 202 },
    { length: 40, p: 4, labels: ["0", "10", "20", "30", "40"], last: 162 },
    { length: 101.6, p: 4, labels: ["0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"], last: 402 },
    { length: 152.4, p: 8, labels: "0 10 20 30 40 50 60 70 80 90 100 110 120 130 140 150".split(" "), last: 1202 },
    { length: 9.9, p: 4, labels: ["0"], last: 2 },
  ])("$length mm at $p px/mm", ({ length, p, labels, last }) => {
    const marks = rulerMarks(length, p);
    expect(marks.map((m) => m.label)).toEqual(labels);
    expect(marks[0].at).toBe(2);
    expect(marks.at(-1)?.at).toBe(last);
  });
});

describe("dot grid", () => {
  test.each([
    { w: 58, h: 40, columns: 11, rows: 7, dots: 77 },
    { w: 40, h: 30, columns: 7, rows: 5, dots: 35 },
    // a dot on the page edge is not drawn
    { w: 50, h: 50, columns: 9, rows: 9, dots: 81 },
    { w: 101.6, h: 152.4, columns: 20, rows: 30, dots: 600 },
    { w: 5, h: 5, columns: 0, rows: 0, dots: 0 },
  ])("$w × $h mm has $dots dots", ({ w, h, columns, rows, dots }) => {
    const xs = gridLines(w);
    const ys = gridLines(h);
    expect(xs.length).toBe(columns);
    expect(ys.length).toBe(rows);
    expect(xs.length * ys.length).toBe(dots);
    expect(xs.every((x) => x % 5 === 0 && x > 0 && x < w)).toBe(true);
  });

  test("only the dots of the visible window are drawn, the same ones as the whole grid there", () => {
    const p = 10; // 250 %
    const all = gridLines(1000).filter((mm) => mm * p >= 2000 - 1 && mm * p <= 2900 + 1);
    expect(visibleGridLines(1000, p, 2000, 2900)).toEqual(all);
    expect(visibleGridLines(1000, p, 0, 900)).toEqual(gridLines(1000).filter((mm) => mm * p <= 901));
    expect(visibleGridLines(58, 4, 0, 232)).toEqual(gridLines(58));
  });
});

describe("what a resize stores", () => {
  // frames in px at zoom 1 (4 px/mm)
  test.each([
    { kind: "box", frame: { x: 8, y: 8, width: 100, height: 60 }, stored: { x: 2, y: 2, width: 25, height: 15 } },
    { kind: "box", frame: { x: 8, y: 8, width: 12, height: 11 }, stored: { x: 2, y: 2, width: 5, height: 5 } },
    { kind: "box", frame: { x: -6, y: 3.3, width: 101, height: 61 }, stored: { x: -1.5, y: 0.8, width: 25.3, height: 15.3 } },
    { kind: "barcode", frame: { x: 16, y: 64, width: 30, height: 12 }, stored: { x: 4, y: 16, width: 10, height: 5 } },
    { kind: "barcode", frame: { x: 16, y: 64, width: 250, height: 62 }, stored: { x: 4, y: 16, width: 62.5, height: 15.5 } },
    { kind: "qrcode", frame: { x: 16, y: 32, width: 90, height: 300 }, stored: { x: 4, y: 8, size: 22.5 } },
    { kind: "qrcode", frame: { x: 16, y: 32, width: 12, height: 12 }, stored: { x: 4, y: 8, size: 5 } },
    { kind: "text", frame: { x: 22, y: 18, width: 300, height: 90 }, stored: { x: 5.5, y: 4.5 } },
    // A picture stores both sides as dragged (Shift keeps its ratio while dragging), at least 1 mm.
    { kind: "image", frame: { x: 8, y: 12, width: 150, height: 41 }, stored: { x: 2, y: 3, width: 37.5, height: 10.3 } },
    { kind: "image", frame: { x: 8, y: 12, width: 2, height: 120 }, stored: { x: 2, y: 3, width: 1, height: 30 } },
    // A text in a typeface wraps to its box, so the box is kept.
    { kind: "text", typeface: true, frame: { x: 22, y: 18, width: 300, height: 90 }, stored: { x: 5.5, y: 4.5, width: 75, height: 22.5 } },
    { kind: "text", typeface: true, frame: { x: 22, y: 18, width: 4, height: 4 }, stored: { x: 5.5, y: 4.5, width: 2, height: 2 } },
    { kind: "line", frame: { x: 22, y: 18, width: 300, height: 90 }, stored: null },
    { kind: "ellipse", frame: { x: 22, y: 18, width: 300, height: 90 }, stored: null },
  ])("$kind (typeface: $typeface)", ({ kind, frame, stored, typeface }) => {
    expect(storedAfterResize(kind, frame, 1, typeface)).toEqual(stored);
  });

  test("frames are read at the current zoom", () => {
    expect(storedAfterResize("box", { x: 20, y: 20, width: 200, height: 100 }, 2.5)).toEqual({ x: 2, y: 2, width: 20, height: 10 });
  });

  test.each([
    { w: 10, h: 10, accepted: true },
    { w: 9.9, h: 40, accepted: false },
    { w: 40, h: 9, accepted: false },
    { w: -40, h: 20, accepted: false },
    { w: 40, h: -20, accepted: false },
  ])("a $w × $h px frame is accepted: $accepted", ({ w, h, accepted }) => {
    const old = { width: 50, height: 50 };
    const next = { width: w, height: h };
    expect(acceptFrame(old, next)).toBe(accepted ? next : old);
  });
});

describe("drawing of stored records", () => {
  test.each([
    { fontSize: "1", px: 10 },
    { fontSize: "2", px: 14 },
    { fontSize: "3", px: 18 },
    { fontSize: "4", px: 24 },
    { fontSize: "5", px: 32 },
    { fontSize: 3, px: 18 },
    { fontSize: "9", px: 14 },
    { fontSize: undefined, px: 14 },
    { fontSize: { big: true }, px: 14 },
  ])("text of font size $fontSize is $px px at 100 %", ({ fontSize, px }) => {
    const v = elementView({ type: "text", id: "t", x: 1, y: 2, content: "A", fontSize }, 4);
    expect(v).toMatchObject({ kind: "text", x: 4, y: 8, fontPx: px });
  });

  const EM_10PT_AT_4 = (10 * 25.4 * 4) / 72;
  test.each([
    { name: "no family: printer fonts", fields: {}, typeface: null },
    { name: '"printer": printer fonts', fields: { fontFamily: "printer", fontSizePt: 30 }, typeface: null },
    { name: "empty family: printer fonts", fields: { fontFamily: "" }, typeface: null },
    { name: "a family not a text", fields: { fontFamily: 7 }, typeface: null },
    {
      name: "a family with nothing else: 10 pt, left, the element's box",
      fields: { fontFamily: "Work Sans" },
      typeface: { family: "Work Sans", emPx: EM_10PT_AT_4, bold: false, italic: false, align: "left", widthPx: 160, heightPx: 32 },
    },
    {
      name: "all fields",
      fields: { fontFamily: "DejaVu Sans", fontSizePt: 20, bold: true, italic: true, align: "right", width: 25, height: 0 },
      typeface: { family: "DejaVu Sans", emPx: 2 * EM_10PT_AT_4, bold: true, italic: true, align: "right", widthPx: 100, heightPx: 0 },
    },
    {
      name: "unusable values read as their defaults",
      fields: { fontFamily: "Foo", fontSizePt: "12", italic: "yes", align: "justify", width: "wide", height: -5 },
      typeface: { family: "Foo", emPx: EM_10PT_AT_4, bold: false, italic: false, align: "left", widthPx: 0, heightPx: 0 },
    },
    {
      name: "sizes are kept within 1 to 1000 pt, as the host keeps them",
      fields: { fontFamily: "Foo", fontSizePt: -3 },
      typeface: { family: "Foo", emPx: EM_10PT_AT_4 / 10, bold: false, italic: false, align: "left", widthPx: 160, heightPx: 32 },
    },
    {
      name: "a huge size",
      fields: { fontFamily: "Foo", fontSizePt: 5000 },
      typeface: { family: "Foo", emPx: EM_10PT_AT_4 * 100, bold: false, italic: false, align: "left", widthPx: 160, heightPx: 32 },
    },
  ])("text typeface: $name", ({ fields, typeface }) => {
    const v = elementView({ type: "text", id: "t", x: 1, y: 2, content: "Größe", fontSize: "3", width: 40, height: 8, ...fields }, 4);
    if (typeface === null) {
      expect(v).toMatchObject({ typeface: null });
      expect(v).toHaveProperty("printed.0.graphic", true);
      return;
    }
    expect(v).toMatchObject({ kind: "text", printed: null });
    const got = (v as unknown as { typeface: Record<string, unknown> }).typeface;
    expect({ ...got, emPx: 0 }).toEqual({ ...typeface, emPx: 0 });
    expect(got.emPx).toBeCloseTo(typeface.emPx, 9);
  });

  test.each([
    { thickness: 2, zoom: 1, px: 2 },
    { thickness: 2, zoom: 2, px: 4 },
    { thickness: 1, zoom: 0.5, px: 1 },
    { thickness: 3, zoom: 0.6, px: 1.8 },
    { thickness: 0, zoom: 1, px: 1 },
    { thickness: "x", zoom: 1, px: 2 },
  ])("stroke of thickness $thickness at $zoom is $px px", ({ thickness, zoom, px }) => {
    expect(strokePx(thickness, 4 * zoom)).toBeCloseTo(px);
  });

  test.each([
    { rotation: 90, drawn: 90 },
    { rotation: 270, drawn: 270 },
    { rotation: 45, drawn: 0 }, // the printer turns pictures by quarter turns only
    { rotation: "90", drawn: 0 },
    { rotation: undefined, drawn: 0 },
  ])("a picture stored at $rotation° is drawn turned $drawn°", ({ rotation, drawn }) => {
    const v = elementView({ type: "image", id: "i", x: 2, y: 3, width: 30, height: 12.5, rotation }, 4);
    expect(v).toEqual({ kind: "image", id: "i", x: 8, y: 12, widthPx: 120, heightPx: 50, rotation: drawn });
  });

  test("only text and pictures keep their rotation", () => {
    const p = 4;
    expect(elementView({ type: "text", id: "t", x: 0, y: 0, content: "A", fontSize: "3", rotation: 90 }, p)).toMatchObject({ rotation: 90 });
    for (const type of ["line", "box", "barcode", "qrcode"]) {
      expect(elementView({ type, id: "e", x: 0, y: 0, rotation: 90 }, p)).not.toHaveProperty("rotation");
    }
  });

  test.each([
    { name: "null", record: null, kind: null },
    { name: "a number", record: 7, kind: null },
    { name: "an unknown type", record: { type: "circle", x: 1, y: 1 }, kind: null },
    { name: "no position", record: { type: "box", id: "b" }, kind: "box", x: 0, y: 0 },
    { name: "text positions", record: { type: "box", id: "b", x: "5", y: null }, kind: "box", x: 0, y: 0 },
    { name: "infinite size", record: { type: "box", id: "b", x: 1, y: 1, width: Infinity, height: NaN }, kind: "box", x: 4, y: 4 },
    { name: "absurd position", record: { type: "qrcode", id: "q", x: 1e300, y: -1e300, size: 1e300 }, kind: "qrcode", x: 1e7, y: -1e7 },
    { name: "text without content", record: { type: "text", id: "t", x: 1, y: 1 }, kind: "text", x: 4, y: 4 },
    { name: "barcode without sizes", record: { type: "barcode", id: "c", x: 2, y: 2 }, kind: "barcode", x: 8, y: 8 },
  ])("$name draws with fallbacks or not at all", ({ record, kind, x, y }) => {
    const v = elementView(record, 4);
    if (kind === null) {
      expect(v).toBeNull();
      return;
    }
    expect(v).toMatchObject({ kind, x, y });
    for (const value of Object.values(v as object)) {
      if (typeof value === "number") expect(Number.isFinite(value)).toBe(true);
    }
  });

  test("text content that is not text", () => {
    expect(elementView({ type: "text", id: "t", x: 0, y: 0, content: 42 }, 4)).toMatchObject({ text: "42" });
    expect(elementView({ type: "text", id: "t", x: 0, y: 0, content: ["a"] }, 4)).toMatchObject({ text: "" });
  });
});
