import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { LabelSketch, thumbnailFontMm, thumbnailSize, thumbnailStrokeMm } from "./LabelSketch";

describe("thumbnail size", () => {
  it.each([
    // W, H, maxW, maxH, width, height
    [58, 40, 190, 90, 131, 90],
    [101.6, 152.4, 190, 90, 60, 90],
    [58, 40, 180, 90, 131, 90],
    [100, 75, 190, 90, 120, 90],
    [300, 10, 190, 90, 190, 20],
    [1000, 5, 180, 90, 180, 20],
    [0, 40, 190, 90, 20, 90],
    [Number.NaN, -4, 190, 90, 20, 20],
  ])("%s x %s mm in %s x %s px is %s x %s", (W, H, maxW, maxH, width, height) => {
    expect(thumbnailSize(W, H, maxW, maxH)).toEqual({ width, height });
  });

  it.each([
    ["1", 2.3],
    ["2", 3.2],
    ["3", 4.2],
    [3, 4.2],
    ["4", 5.8],
    ["5", 8],
    ["7", 3.2],
    [null, 3.2],
  ])("fontSize %j is %s mm", (fontSize, mm) => {
    expect(thumbnailFontMm(fontSize)).toBe(mm);
  });

  it.each([
    [2, 0.8],
    [5, 2],
    [0, 0.8],
    [undefined, 0.8],
  ])("stroke of thickness %s is %s mm", (t, mm) => {
    expect(thumbnailStrokeMm(t)).toBeCloseTo(mm, 10);
  });
});

describe("LabelSketch", () => {
  const size = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
  const kind = (k: string) => document.querySelector(`[data-kind="${k}"]`)!;

  it("draws the page in millimetres, elements unrotated", () => {
    const elements = [
      { id: "t", type: "text", x: 4, y: 4, content: "Price", fontSize: "4", bold: true, width: 40, height: 8, rotation: 90 },
      { id: "b", type: "barcode", x: 4, y: 16, content: "1", barcodeType: "CODE128", width: 0, height: 12, showText: true, rotation: 90 },
      { id: "q", type: "qrcode", x: 30, y: 8, content: "x", size: 18, errorCorrection: "M" },
      { id: "l", type: "line", x: 3, y: 26, width: 52, thickness: 3 },
      { id: "x", type: "box", x: 2, y: 2, width: 54, height: 36, thickness: 0 },
    ] as LabelElement[];
    render(<LabelSketch size={size} elements={elements} maxW={190} maxH={90} />);
    const svg = screen.getByRole("img");
    expect(svg.getAttribute("width")).toBe("131");
    expect(svg.getAttribute("height")).toBe("90");
    expect(svg.getAttribute("viewBox")).toBe("0 0 58 40");
    const text = svg.querySelector("text")!;
    expect(text.textContent).toBe("Price");
    expect(text.getAttribute("font-size")).toBe("5.8");
    expect(text.getAttribute("font-weight")).toBe("700");
    expect(text.getAttribute("transform")).toBeNull();
    expect(kind("barcode").getAttribute("width")).toBe("30");
    expect(kind("barcode").getAttribute("opacity")).toBe("0.85");
    expect(kind("barcode").getAttribute("transform")).toBeNull();
    expect([kind("qrcode").getAttribute("width"), kind("qrcode").getAttribute("height")]).toEqual(["18", "18"]);
    expect(kind("line").getAttribute("x2")).toBe("55");
    expect(Number(kind("line").getAttribute("stroke-width"))).toBeCloseTo(1.2, 10);
    expect(kind("box").getAttribute("fill")).toBe("none");
    expect(kind("box").getAttribute("stroke-width")).toBe("0.8");
  });

  it("draws a picture as chosen, unrotated, and the frame of one whose data is no picture", () => {
    const elements = [
      { id: "p", type: "image", x: 4, y: 6, width: 30, height: 10, data: "data:image/png;base64,AAAA", dither: "threshold", threshold: 128, invert: false, rotation: 90 },
      { id: "o", type: "image", x: 40, y: 6, width: 10, height: 10, data: "javascript:alert(1)", dither: "threshold", threshold: 128, invert: false },
    ] as LabelElement[];
    render(<LabelSketch size={size} elements={elements} maxW={190} maxH={90} />);
    const [picture, frame] = document.querySelectorAll('[data-kind="image"]');
    expect(picture.tagName).toBe("image");
    expect(["x", "y", "width", "height", "href", "transform"].map((a) => picture.getAttribute(a))).toEqual(["4", "6", "30", "10", "data:image/png;base64,AAAA", null]);
    expect(frame.tagName).toBe("rect");
    expect(frame.getAttribute("href")).toBeNull();
  });

  it.each([
    [{ fontFamily: "Work Sans", fontSizePt: 36, italic: true }, 12.7, "italic"],
    [{ fontFamily: "Work Sans" }, (10 * 25.4) / 72, null],
    [{ fontFamily: "printer", fontSizePt: 36, italic: true }, 5.8, null],
  ])("a text with %j is drawn %s mm high", (fields, mm, style) => {
    const elements = [{ id: "t", type: "text", x: 4, y: 4, content: "Price", fontSize: "4", bold: false, width: 40, height: 8, ...fields }] as LabelElement[];
    render(<LabelSketch size={size} elements={elements} maxW={190} maxH={90} />);
    const text = screen.getByRole("img").querySelector("text")!;
    expect(Number(text.getAttribute("font-size"))).toBeCloseTo(mm, 9);
    expect(text.getAttribute("font-style")).toBe(style);
  });

  it("never throws on odd records", () => {
    const odd = [null, "x", { type: "circle" }, { type: "text", content: { a: 1 } }, { type: "barcode", width: "w", height: -5 }, { type: "qrcode" }, { type: "line", x: "3" }, { type: "box", width: -1 }];
    render(<LabelSketch size={{ name: "", width: 0, height: Number.NaN }} elements={odd as unknown as LabelElement[]} maxW={180} maxH={90} />);
    expect(screen.getByRole("img").children).toHaveLength(5);
  });
});
