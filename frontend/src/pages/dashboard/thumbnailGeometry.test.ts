import { describe, expect, it } from "vitest";
import {
  barcodeBarHeight,
  barcodeBars,
  barcodeTextSize,
  contentHash,
  qrSketch,
  rectsPath,
  strokeWidth,
  thumbnailFontSize,
  thumbnailFrame,
} from "./thumbnailGeometry";

describe("thumbnailFrame", () => {
  it.each([
    ["a wide label fills the width", 58, 40, 145, 80, { widthPx: 116, heightPx: 80 }],
    ["a tall label fills the height", 101.6, 152.4, 145, 80, { widthPx: 53, heightPx: 80 }],
    ["the catalogue box", 80, 50, 210, 94, { widthPx: 150, heightPx: 94 }],
    ["never under 20 px", 200, 5, 100, 100, { widthPx: 100, heightPx: 20 }],
  ])("%s", (_name, w, h, maxW, maxH, frame) => {
    expect(thumbnailFrame(w, h, maxW, maxH)).toEqual(frame);
  });
});

describe("thumbnailFontSize", () => {
  it.each([
    ["1", 2.3],
    ["2", 3.2],
    ["3", 4.2],
    ["4", 5.8],
    ["5", 8],
    ["9", 3.2],
    ["", 3.2],
    ["toString", 3.2],
  ])("step %j draws at %f mm", (step, size) => {
    expect(thumbnailFontSize(step)).toBe(size);
  });
});

describe("contentHash", () => {
  it.each([
    ["", 5381],
    ["a", 177604],
    ["793573194012", 1158914790],
    // Long contents wrap to signed 32 bits, so the hash may be negative.
    ["RMA20269941", -1592843976],
    ["4209810192055901234567890", 1735244113],
  ])("%j hashes to %i", (content, hash) => {
    expect(contentHash(content)).toBe(hash);
  });
});

describe("barcodeBars", () => {
  const base = { x: 10, y: 5, height: 12, showText: false, content: "a" };
  const shape = (bars: { x: number; w: number }[]) => bars.map((b) => [Math.round(b.x * 100) / 100, b.w]);

  it.each([
    // "a" gives widths 1.3, 0.65, 0.65, 1.3, 1.3, … with gaps 0.9, 0.55, 0.55, 0.55, …
    ["a 6 mm barcode ends when the pen passes the edge", 6, [[10, 1.3], [12.2, 0.65], [13.4, 0.65], [14.6, 1.3]]],
    ["a bar that would pass the edge is not drawn", 5.5, [[10, 1.3], [12.2, 0.65], [13.4, 0.65]]],
    ["a 3 mm barcode fits two bars", 3, [[10, 1.3], [12.2, 0.65]]],
  ])("%s", (_name, width, expected) => {
    expect(shape(barcodeBars({ ...base, width }))).toEqual(expected);
  });

  it("stops after max(6, floor(width / 1.5)) bars and never passes the right edge", () => {
    const bars = barcodeBars({ ...base, width: 30 });
    expect(bars).toHaveLength(20);
    const last = bars[bars.length - 1];
    expect(last.x + last.w).toBeLessThanOrEqual(40);
    for (const content of ["793573194012", "RMA20269941", "x", ""]) {
      for (const width of [1, 6, 13.7, 50, 88]) {
        for (const b of barcodeBars({ ...base, content, width })) expect(b.x + b.w).toBeLessThanOrEqual(10 + width + 1e-9);
      }
    }
  });

  it("the same content gives the same bars; other content other bars", () => {
    const one = barcodeBars({ ...base, width: 50, content: "793573194012" });
    expect(barcodeBars({ ...base, width: 50, content: "793573194012" })).toEqual(one);
    expect(barcodeBars({ ...base, width: 50, content: "793573194013" })).not.toEqual(one);
  });

  it.each([
    ["with text, height less 3", 12, true, 9],
    ["with text, at least 3", 4, true, 3],
    ["without text, the full height", 4, false, 4],
  ])("bar height %s", (_name, height, showText, expected) => {
    expect(barcodeBarHeight({ height, showText })).toBe(expected);
    for (const b of barcodeBars({ ...base, height, showText, width: 20 })) {
      expect(b.h).toBe(expected);
      expect(b.y).toBe(5);
    }
  });

  it.each([
    [12, 2.3],
    [5, 1.4],
  ])("the text under a %i mm barcode is %f mm", (height, size) => {
    expect(barcodeTextSize(height)).toBeCloseTo(size);
  });
});

describe("rectsPath", () => {
  it.each<[string, { x: number; y: number; w: number; h: number }[], string]>([
    ["nothing", [], ""],
    ["one rectangle, drawn round", [{ x: 4, y: 15, w: 0.65, h: 9 }], "M4 15h0.65v9h-0.65z"],
    ["sums' float noise rounded off", [{ x: 4 + 0.65 + 0.55, y: 0.1 + 0.2, w: 1.3, h: 2 }], "M5.2 0.3h1.3v2h-1.3z"],
    ["one subpath per rectangle", [{ x: 0, y: 0, w: 1, h: 1 }, { x: 2, y: 0, w: 1, h: 1 }], "M0 0h1v1h-1zM2 0h1v1h-1z"],
  ])("%s", (_name, rects, d) => {
    expect(rectsPath(rects)).toBe(d);
  });
});

describe("qrSketch", () => {
  it("places the frame, three finders with their centres and three dots", () => {
    const qr = qrSketch({ x: 6, y: 14, size: 24 });
    const f = 0.28 * 24; // 6.72, above the 2.4 floor
    const inner = 0.44 * f;
    expect(qr.frame).toEqual({ x: 6, y: 14, w: 24, h: 24 });
    const outers = qr.finders.map((d) => [d.outer.x, d.outer.y, d.outer.w]);
    expect(outers[0]).toEqual([6.4, 14.4, f]);
    expect(outers[1][0]).toBeCloseTo(6 + 24 - f - 0.4);
    expect(outers[1][1]).toBeCloseTo(14.4);
    expect(outers[2][0]).toBeCloseTo(6.4);
    expect(outers[2][1]).toBeCloseTo(14 + 24 - f - 0.4);
    for (const d of qr.finders) {
      expect(d.inner.w).toBeCloseTo(inner);
      expect(d.inner.x + inner / 2).toBeCloseTo(d.outer.x + f / 2);
      expect(d.inner.y + inner / 2).toBeCloseTo(d.outer.y + f / 2);
    }
    const dots = qr.dots.map((d) => [d.x, d.y, d.w]);
    expect(dots[0]).toEqual([6 + 12 - 0.7, 14 + 12 - 0.7, 1.4]);
    expect(dots[1]).toEqual([6 + 12 + 1.2, 14 + 8, 1.1]);
    expect(dots[2]).toEqual([6 + 8, 14 + 12 + 1.2, 1.1]);
  });

  it("small codes keep finders of 2.4 mm", () => {
    expect(qrSketch({ x: 0, y: 0, size: 6 }).finders[0].outer.w).toBe(2.4);
  });
});

describe("strokeWidth", () => {
  it.each([
    ["thickness 2", { thickness: 2 }, 0.9],
    ["thin, at least 0.5", { thickness: 1 }, 0.5],
    ["no thickness set", {}, 0.7],
    ["thickness 0 counts as unset", { thickness: 0 }, 0.7],
  ])("%s", (_name, el, width) => {
    expect(strokeWidth(el)).toBeCloseTo(width);
  });
});
