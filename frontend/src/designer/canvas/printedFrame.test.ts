import { describe, expect, it } from "vitest";
import type { DotsPerMm } from "../../bridge/types";
import type { LabelElement } from "../../labels/types";
import { elementView } from "./elementView";
import { inkRect, inkShortOfFrame, printedFrame } from "./printedFrame";

const P = 8; // canvas px per mm: one px per dot
const picture = (width: number, height: number, left = 0, top = 0, dotsPerMm: DotsPerMm = 8) => ({ image: null, left, top, width, height, dotsPerMm, missingCharacters: [], leftOut: null });
const barcode = (rotation: number) => ({ id: "b", type: "barcode", x: 1, y: 1, rotation, content: "1", barcodeType: "CODE128", width: 30, height: 10, showText: false }) as unknown as LabelElement;
const qr = { id: "q", type: "qrcode", x: 1, y: 1, rotation: 0, content: "x", size: 20, errorCorrection: "M" } as unknown as LabelElement;

describe("the frame around the printed dots", () => {
  it.each([
    { name: "a barcode filling its frame", el: barcode(0), ink: picture(240, 80), faint: false },
    { name: "a barcode a dot short is full", el: barcode(0), ink: picture(239, 80), faint: false },
    { name: "a barcode whose whole dots leave a margin", el: barcode(0), ink: picture(200, 80), faint: true },
    // Turned by 90, its width stands down the label.
    { name: "a turned barcode filling its frame", el: barcode(90), ink: picture(80, 240, -80), faint: false },
    { name: "a turned barcode short of it", el: barcode(270), ink: picture(80, 200, 0, -200), faint: true },
    { name: "a QR code short of its size", el: qr, ink: picture(145, 145), faint: true },
    { name: "a QR code at its size", el: qr, ink: picture(160, 160), faint: false },
    // At 300 dpi a dot is 1/12 mm: 240 dots fill the 20 mm.
    { name: "a QR code at its size at 300 dpi", el: qr, ink: picture(240, 240, 0, 0, 12), faint: false },
    { name: "the 203 dpi fill is short at 300 dpi", el: qr, ink: picture(160, 160, 0, 0, 12), faint: true },
    { name: "a barcode filling its frame at 600 dpi", el: barcode(90), ink: picture(240, 720, -240, 0, 24), faint: false },
    { name: "a barcode two of its dots short at 600 dpi", el: barcode(0), ink: picture(718, 240, 0, 0, 24), faint: true },
  ])("$name", ({ el, ink, faint }) => {
    const view = elementView(el, P);
    if (!view) throw new Error("no view");
    const frame = printedFrame(el, view);
    expect(frame?.rotation).toBe((el as unknown as { rotation: number }).rotation);
    expect(inkShortOfFrame(view.kind, frame, ink, P)).toBe(faint);
  });

  it.each([
    { dotsPerMm: 8, ink: picture(80, 40, -80, 4), want: { x: -40, y: 2, width: 40, height: 20 } },
    // Each dot 1/dotsPerMm mm wide: the same millimetres in more dots, or the same dots smaller.
    { dotsPerMm: 12, ink: picture(120, 60, -120, 6, 12), want: { x: -40, y: 2, width: 40, height: 20 } },
    { dotsPerMm: 12, ink: picture(80, 40, -80, 4, 12), want: { x: -80 / 3, y: 4 / 3, width: 80 / 3, height: 40 / 3 } },
    { dotsPerMm: 24, ink: picture(240, 120, -240, 12, 24), want: { x: -40, y: 2, width: 40, height: 20 } },
  ])("places the ink from the element's position at the canvas zoom, at $dotsPerMm dots per mm", ({ ink, want }) => {
    const at = inkRect(ink, 4);
    for (const k of ["x", "y", "width", "height"] as const) expect(at[k]).toBeCloseTo(want[k], 9);
  });

  it("frames a typeface text by its box, or by its lines when it has none; a printer-font text from its corner to its ink", () => {
    const text = { id: "t", type: "text", x: 0, y: 0, content: "Hi", fontSize: "2", fontFamily: "DejaVu Sans", fontSizePt: 12 } as unknown as LabelElement;
    const boxed = { ...text, width: 20, height: 5 } as LabelElement;
    expect(printedFrame(boxed, elementView(boxed, P)!)).toEqual({ width: 160, height: 40, rotation: 0 });
    expect(printedFrame(text, elementView(text, P)!, { right: 30, bottom: 3 })).toEqual({ width: 30, height: 8, rotation: 0 });
    const plain = { ...text, fontFamily: undefined } as unknown as LabelElement;
    expect(printedFrame(plain, elementView(plain, P)!, { right: 40, bottom: 18 })).toEqual({ width: 40, height: 18, rotation: 0 });
    const turned = { ...plain, rotation: 90 } as unknown as LabelElement;
    expect(printedFrame(turned, elementView(turned, P)!, { right: 0, bottom: 40 })).toBeNull();
  });
});
