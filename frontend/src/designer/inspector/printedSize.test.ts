import { describe, expect, it } from "vitest";
import { printedSizeWarning } from "./printedSize";

describe("the printed-size note", () => {
  it.each([
    { name: "fills its frame", kind: "barcode", frameMm: 40, rotation: 0, inkWidth: 318, inkHeight: 80, dotsPerMm: 8, want: null },
    { name: "just under 90 %", kind: "barcode", frameMm: 46, rotation: 0, inkWidth: 330, inkHeight: 80, dotsPerMm: 8, want: "Prints 41.3 mm wide: the nearest whole-dot size" },
    { name: "exactly 90 % is fine", kind: "qrcode", frameMm: 20, rotation: 0, inkWidth: 144, inkHeight: 144, dotsPerMm: 8, want: null },
    { name: "turned: its width stands down the label", kind: "barcode", frameMm: 40, rotation: 90, inkWidth: 80, inkHeight: 200, dotsPerMm: 8, want: "Prints 25 mm wide: the nearest whole-dot size" },
    { name: "wider than the frame at 1 dot", kind: "qrcode", frameMm: 5, rotation: 0, inkWidth: 57, inkHeight: 57, dotsPerMm: 8, want: "Prints 7.1 mm wide: wider than its frame even at 1 dot" },
    { name: "one dot over is rounding, not a misfit", kind: "qrcode", frameMm: 5, rotation: 180, inkWidth: 41, inkHeight: 41, dotsPerMm: 8, want: null },
    { name: "a barcode without a width keeps no frame", kind: "barcode", frameMm: null, rotation: 0, inkWidth: 500, inkHeight: 80, dotsPerMm: 8, want: null },
    { name: "nothing printed", kind: "barcode", frameMm: 30, rotation: 0, inkWidth: 0, inkHeight: 0, dotsPerMm: 8, want: null },
    // At 300 dpi the same dots are two thirds as wide on paper.
    { name: "300 dpi: fills its frame", kind: "barcode", frameMm: 40, rotation: 0, inkWidth: 477, inkHeight: 120, dotsPerMm: 12, want: null },
    { name: "300 dpi: the 8-dot fill falls short", kind: "barcode", frameMm: 40, rotation: 0, inkWidth: 318, inkHeight: 80, dotsPerMm: 12, want: "Prints 26.5 mm wide: the nearest whole-dot size" },
    { name: "600 dpi: one of its dots over is rounding", kind: "qrcode", frameMm: 5, rotation: 0, inkWidth: 121, inkHeight: 121, dotsPerMm: 24, want: null },
    { name: "600 dpi: two of its dots over is wider", kind: "qrcode", frameMm: 5, rotation: 0, inkWidth: 123, inkHeight: 123, dotsPerMm: 24, want: "Prints 5.1 mm wide: wider than its frame even at 1 dot" },
  ] as const)("$name", ({ want, name: _name, ...inputs }) => {
    expect(printedSizeWarning(inputs)).toBe(want);
  });
});
