import { render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { PrintPreview } from "./PrintPreview";
import { previewFontPx, previewStrokePx, printPreviewScale, scaleBadgeText } from "./printPreviewRules";
import { pseudoBarRects, pseudoBarWidths } from "./pseudoBars";

// Worked out separately from the algorithm's description (32-bit wrap, Park-Miller steps).
const BARS_12345678 = [2, 1, 2, 1, 2, 3, 2, 2, 1, 1, 1, 3, 2, 3, 3, 2, 3, 1, 2, 2, 1, 1, 2, 1, 3, 3, 3, 2, 3, 2, 2, 2, 1, 3, 3, 3, 3, 3, 1, 1, 1, 3, 2, 1, 3];
const BARS_MIXED = [2, 1, 2, 1, 3, 2, 2, 1, 2, 3, 2, 3, 2, 2, 1, 2, 1, 2, 1, 2, 2, 2, 1, 1, 2, 1, 2, 1, 1, 3, 2, 3, 2, 1, 2, 2, 1, 3, 2, 1, 3, 2, 2, 1, 3];
const BARS_ASTRAL = [2, 1, 2, 1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 3, 1, 3, 3, 2, 3, 1, 3, 2, 2, 2, 3, 3, 3, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 3, 1, 1, 2, 2, 1, 3];
const BARS_ZERO_HASH = [2, 1, 2, 1, 1, 3, 3, 2, 3, 1, 3, 3, 1, 3, 3, 3, 1, 1, 3, 2, 2, 2, 2, 1, 1, 3, 3, 3, 3, 2, 1, 3, 2, 2, 2, 2, 3, 3, 1, 2, 1, 3, 2, 1, 3];

describe("pseudo-bars", () => {
  it.each<[string, unknown, number[]]>([
    ["12345678", "12345678", BARS_12345678],
    ["empty content is 12345678", "", BARS_12345678],
    ["missing content is 12345678", undefined, BARS_12345678],
    ["a hash that wraps negative", "ABC-abc-0123456789", BARS_MIXED],
    ["UTF-16 code units", "\u00e9\u{1F600}", BARS_ASTRAL],
    ["a hash of 0 starts from 982341", "\u0000", BARS_ZERO_HASH],
  ])("%s", (_name, content, expected) => {
    const widths = pseudoBarWidths(content);
    expect(widths).toHaveLength(45);
    expect(widths).toEqual(expected);
  });

  it("lays bars at even positions", () => {
    expect(pseudoBarRects([2, 1, 2, 1, 3])).toEqual([
      { x: 0, width: 2 },
      { x: 3, width: 2 },
      { x: 6, width: 3 },
    ]);
  });
});

describe("print preview rules", () => {
  it.each([
    [58, 40, 2.5, "66% scale"],
    [101.6, 152.4, 290 / 152.4, "50% scale"],
    [40, 30, 2.5, "66% scale"],
    [200, 50, 1.3, "34% scale"],
    [0, 40, 2.5, "66% scale"],
    [-10, Number.NaN, 2.5, "66% scale"],
  ])("%s x %s mm: S = %s, %s", (w, h, scale, badge) => {
    const S = printPreviewScale(w, h);
    expect(S).toBeCloseTo(scale, 10);
    expect(scaleBadgeText(S)).toBe(badge);
  });

  it.each([
    ["1", 7],
    ["2", 8.5],
    ["3", 10],
    ["4", 12],
    ["5", 15],
    [3, 10],
    ["9", 6],
    [undefined, 6],
  ])("fontSize %j at S 2.5 is %s px", (fontSize, expected) => {
    expect(previewFontPx(fontSize, 2.5)).toBe(expected);
  });

  it.each([
    [2, 2.5, 1],
    [12, 2.5, 8],
    [0, 2.5, 1],
    [undefined, 2.5, 1],
    [4, 2.5, 3],
    [1, 1, 1],
  ])("stroke of thickness %s at S %s is %s px", (t, S, expected) => {
    expect(previewStrokePx(t, S)).toBe(expected);
  });
});

const size = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const kind = (k: string) => document.querySelector(`[data-kind="${k}"]`) as HTMLElement;

describe("PrintPreview", () => {
  it("draws the paper to scale, without mouse input", () => {
    render(<PrintPreview size={{ name: "4x6", width: 101.6, height: 152.4 }} elements={[]} showBadge />);
    const paper = screen.getByTestId("print-preview-paper");
    expect(paper.style.width).toBe("193px");
    expect(paper.style.height).toBe("290px");
    expect(paper.style.pointerEvents).toBe("none");
    expect(screen.getByText("50% scale")).toBeInTheDocument();
  });

  it("draws each kind at x × S, y × S", () => {
    const elements = [
      { id: "t", type: "text", x: 4, y: 4, content: "Hello world", fontSize: "3", bold: true, width: 40, height: 8, rotation: 90 },
      { id: "b", type: "barcode", x: 4, y: 16, content: "ABC", barcodeType: "EAN13", width: 0, height: 12, showText: true },
      { id: "q", type: "qrcode", x: 30, y: 8, content: "x", size: 18, errorCorrection: "H" },
      { id: "l", type: "line", x: 3, y: 26, width: 52, thickness: 2 },
      { id: "x", type: "box", x: 2, y: 2, width: 54, height: 36, thickness: 4 },
    ] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    const text = kind("text");
    expect(text.style).toMatchObject({ left: "10px", top: "10px", width: "100px", fontSize: "10px", fontWeight: "700", transform: "rotate(90deg)" });
    expect(text.textContent).toBe("Hello world");
    const barcode = kind("barcode");
    expect(barcode.style).toMatchObject({ width: "100px", height: "30px" });
    expect(barcode.querySelectorAll("rect")).toHaveLength(23);
    expect((barcode.querySelector("svg") as SVGElement).style.height).toBe("75%");
    expect(barcode.textContent).toBe("ABC");
    expect(kind("qrcode").style).toMatchObject({ left: "75px", width: "45px", height: "45px" });
    expect(kind("qrcode").querySelector("path")?.getAttribute("d")).toMatch(/^M2 2h7v7H2V2z/);
    expect(kind("line").style).toMatchObject({ width: "130px", height: "1px" });
    expect(kind("box").style).toMatchObject({ width: "135px", height: "90px", borderWidth: "3px" });
  });

  it("keeps a text block inside the page's width", () => {
    const elements = [{ id: "t", type: "text", x: 50, y: 0, content: "a b c", fontSize: "1", bold: false, width: 40, height: 8 }] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    expect(kind("text").style.width).toBe("20px");
    expect(kind("text").style.transform).toBe("");
  });

  it("draws a text in a typeface in that face, at its size in points, aligned and in its style", () => {
    const elements = [
      { id: "t", type: "text", x: 4, y: 4, content: "Hello", fontSize: "3", bold: true, width: 40, height: 8, fontFamily: "Work Sans", fontSizePt: 18, italic: true, align: "right" },
      { id: "u", type: "text", x: 4, y: 20, content: "Plain", fontSize: "3", bold: false, width: 40, height: 8, fontFamily: "printer", fontSizePt: 18 },
    ] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    const [face, printer] = screen.getByTestId("print-preview-paper").querySelectorAll<HTMLElement>('[data-kind="text"]');
    // 18 pt is 6.35 mm; S is 2.5 on this label.
    expect(parseFloat(face.style.fontSize)).toBeCloseTo(18 * (25.4 / 72) * 2.5, 6);
    expect(face.style).toMatchObject({ fontStyle: "italic", fontWeight: "700", textAlign: "right", width: "100px" });
    expect(face.style.fontFamily).toMatch(/^"Work Sans"/);
    // "printer" keeps the printer fonts' preview.
    expect(printer.style).toMatchObject({ fontSize: "10px", fontFamily: "" });
  });

  it("a text without width only has the page's room", () => {
    const elements = [{ id: "t", type: "text", x: 8, y: 0, content: "a\nb", fontSize: "1", bold: false, width: 0, height: 8 }] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    expect(kind("text").style.maxWidth).toBe("125px");
    expect(kind("text").style.width).toBe("");
  });

  it("a barcode without its line fills the block with bars", () => {
    const elements = [{ id: "b", type: "barcode", x: 0, y: 0, content: "", barcodeType: "CODE128", width: 48, height: 12, showText: false }] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    expect((kind("barcode").querySelector("svg") as SVGElement).style.height).toBe("100%");
    expect(kind("barcode").textContent).toBe("");
  });

  it("never throws on odd records and draws nothing for unknown kinds", () => {
    const odd = [null, 7, { type: "circle" }, { type: "text" }, { type: "barcode", content: { a: 1 }, width: "w" }, { type: "qrcode", size: null }, { type: "line" }, { type: "box", thickness: "x" }];
    render(<PrintPreview size={{ name: "", width: Number.NaN, height: -3 }} elements={odd as unknown as LabelElement[]} />);
    expect(document.querySelectorAll(".pp-el")).toHaveLength(5);
  });
});
