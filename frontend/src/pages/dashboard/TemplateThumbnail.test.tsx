import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { LABEL_TEMPLATES } from "../../templates/catalogue";
import { TemplateThumbnail } from "./TemplateThumbnail";

const size = { name: "Test", width: 58, height: 40 };

function draw(elements: LabelElement[], maxW = 145, maxH = 80) {
  const { container } = render(<TemplateThumbnail size={size} elements={elements} maxW={maxW} maxH={maxH} />);
  return container.querySelector("svg")!;
}

describe("TemplateThumbnail", () => {
  it("is the label in millimetres stretched over the pixel frame, on white", () => {
    const svg = draw([]);
    expect(svg.getAttribute("width")).toBe("116");
    expect(svg.getAttribute("height")).toBe("80");
    expect(svg.getAttribute("viewBox")).toBe("0 0 58 40");
    expect(svg.getAttribute("preserveAspectRatio")).toBe("none");
    const paper = svg.querySelector("rect")!;
    expect([paper.getAttribute("width"), paper.getAttribute("height"), paper.getAttribute("fill")]).toEqual(["58", "40", "#fff"]);
  });

  it.each<[string, LabelElement, (svg: SVGSVGElement) => void]>([
    [
      "bold text at its top edge, rotated about its corner",
      { id: "t", type: "text", x: 4, y: 3, rotation: 90, content: "HELLO\nWORLD", fontSize: "3", bold: true, width: 40, height: 5 },
      (svg) => {
        const t = svg.querySelector("text")!;
        expect(t.textContent).toBe("HELLO WORLD");
        expect(t.getAttribute("font-size")).toBe("4.2");
        expect(t.getAttribute("font-weight")).toBe("700");
        expect(t.getAttribute("dominant-baseline")).toBe("text-before-edge");
        expect(t.getAttribute("transform")).toBe("rotate(90 4 3)");
      },
    ],
    [
      "plain text is not turned",
      { id: "t", type: "text", x: 4, y: 3, rotation: 0, content: "x", fontSize: "7", bold: false, width: 40, height: 5 },
      (svg) => {
        const t = svg.querySelector("text")!;
        expect(t.getAttribute("font-weight")).toBe("400");
        expect(t.getAttribute("font-size")).toBe("3.2");
        expect(t.hasAttribute("transform")).toBe(false);
      },
    ],
    [
      "a barcode's bars and its centred text on the bottom edge",
      { id: "b", type: "barcode", x: 4, y: 15, content: "a", barcodeType: "CODE128", width: 6, height: 12, showText: true },
      (svg) => {
        const g = svg.querySelector('[data-kind="barcode"]')!;
        // Four bars, drawn as one path of four rectangles.
        expect(g.querySelectorAll("rect")).toHaveLength(0);
        expect(g.querySelector("path")!.getAttribute("d")!.match(/M/g)).toHaveLength(4);
        const t = g.querySelector("text")!;
        expect([t.getAttribute("x"), t.getAttribute("y"), t.getAttribute("text-anchor")]).toEqual(["7", "27", "middle"]);
        expect(t.getAttribute("font-family")).toMatch(/monospace/);
      },
    ],
    [
      "a barcode without text draws no text",
      { id: "b", type: "barcode", x: 4, y: 15, content: "a", barcodeType: "CODE128", width: 6, height: 12, showText: false },
      (svg) => expect(svg.querySelector("text")).toBeNull(),
    ],
    [
      "a QR sketch: frame, three finders with centres, three dots",
      { id: "q", type: "qrcode", x: 6, y: 14, content: "x", size: 24, errorCorrection: "M" },
      (svg) => {
        const rects = svg.querySelectorAll('[data-kind="qrcode"] rect');
        expect(rects).toHaveLength(1 + 3 * 2 + 3);
        expect(rects[0].getAttribute("stroke-width")).toBe("0.4");
        expect(rects[1].getAttribute("stroke-width")).toBe("0.6");
      },
    ],
    [
      "a line across from (x, y) with its stroke",
      { id: "l", type: "line", x: 4, y: 11, width: 50, thickness: 2 },
      (svg) => {
        const l = svg.querySelector("line")!;
        expect([l.getAttribute("x1"), l.getAttribute("y1"), l.getAttribute("x2"), l.getAttribute("y2")]).toEqual(["4", "11", "54", "11"]);
        expect(l.getAttribute("stroke-width")).toBe("0.9");
      },
    ],
    [
      "a box outline, unfilled",
      { id: "x", type: "box", x: 2, y: 2, width: 76, height: 46, thickness: 0 },
      (svg) => {
        const r = svg.querySelectorAll("rect")[1];
        expect([r.getAttribute("fill"), r.getAttribute("stroke-width"), r.getAttribute("width")]).toEqual(["none", "0.7", "76"]);
      },
    ],
  ])("%s", (_name, element, check) => {
    check(draw([element]));
  });

  it("an element of an unknown kind draws nothing", () => {
    const svg = draw([{ id: "z", type: "ellipse", x: 1, y: 1 } as unknown as LabelElement]);
    expect(svg.children).toHaveLength(1);
  });

  it("draws every catalogue template without failing", () => {
    for (const t of LABEL_TEMPLATES) {
      const { container, unmount } = render(<TemplateThumbnail size={t.size} elements={t.elements} maxW={210} maxH={94} />);
      expect(container.querySelector("svg")).not.toBeNull();
      unmount();
    }
  });
});
