import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { PrintPreview } from "./PrintPreview";
import { printPreviewScale, scaleBadgeText } from "./printPreviewRules";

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
});

const size = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };

describe("PrintPreview", () => {
  it("draws the paper to scale, without mouse input", () => {
    render(<PrintPreview size={{ name: "4x6", width: 101.6, height: 152.4 }} elements={[]} showBadge />);
    const paper = screen.getByTestId("print-preview-paper");
    expect(paper.style.width).toBe("193px");
    expect(paper.style.height).toBe("290px");
    expect(paper.style.pointerEvents).toBe("none");
    expect(screen.getByText("50% scale")).toBeInTheDocument();
  });

  it("puts the label's sketch on the paper, as large as the paper", () => {
    const elements = [
      { id: "t", type: "text", x: 4, y: 4, content: "Hello world", fontSize: "3", bold: true, width: 40, height: 8 },
      { id: "b", type: "barcode", x: 4, y: 16, content: "ABC", barcodeType: "EAN13", width: 30, height: 12, showText: true },
    ] as LabelElement[];
    render(<PrintPreview size={size} elements={elements} />);
    const paper = screen.getByTestId("print-preview-paper");
    const sketch = within(paper).getByRole("img", { name: "Label preview" });
    expect([sketch.getAttribute("width"), sketch.getAttribute("height"), sketch.getAttribute("viewBox")]).toEqual(["145", "100", "0 0 58 40"]);
    expect([paper.style.width, paper.style.height]).toEqual(["145px", "100px"]);
    expect(sketch.querySelector("text")?.textContent).toBe("Hello world");
    expect(sketch.querySelector('[data-kind="barcode"]')).not.toBeNull();
  });
});
