import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, test } from "vitest";
import { elementView } from "./elementView";
import { printedTextLayout } from "./printedText";

// At 8 px per mm one canvas pixel is one printer dot.
const DOT = 8;

/** The vertical metrics of the bundled font, read from the file itself. */
function fontMetrics() {
  const ttf = readFileSync(resolve(__dirname, "../../../../resources/fonts/DejaVuSans.ttf"));
  const tables = new Map<string, number>();
  for (let i = 0; i < ttf.readUInt16BE(4); i++) {
    const at = 12 + 16 * i;
    tables.set(ttf.toString("latin1", at, at + 4), ttf.readUInt32BE(at + 8));
  }
  const head = tables.get("head") ?? 0;
  const hhea = tables.get("hhea") ?? 0;
  return { unitsPerEm: ttf.readUInt16BE(head + 18), ascent: ttf.readInt16BE(hhea + 4), descent: -ttf.readInt16BE(hhea + 6) };
}

describe("a line in any script is drawn where and as large as it prints", () => {
  const font = fontMetrics();

  test.each([
    // fontSize, cell height in dots (printer font height × multiplier), line step in dots
    { fontSize: "1", cell: 12, step: 16 },
    { fontSize: "2", cell: 20, step: 24 },
    { fontSize: "3", cell: 24, step: 30 },
    { fontSize: "4", cell: 48, step: 76 },
    { fontSize: "5", cell: 64, step: 104 },
    { fontSize: "0", cell: 24, step: 30 },
    { fontSize: "9", cell: 24, step: 30 },
    { fontSize: "4294967295", cell: 24, step: 30 },
    { fontSize: "+2", cell: 20, step: 24 },
    { fontSize: "05", cell: 64, step: 104 },
    { fontSize: "2.5", cell: 20, step: 24 },
    { fontSize: "-1", cell: 20, step: 24 },
    { fontSize: "", cell: 20, step: 24 },
    { fontSize: "4294967296", cell: 20, step: 24 },
    { fontSize: undefined, cell: 20, step: 24 },
    { fontSize: 3, cell: 24, step: 30 },
  ])("fontSize $fontSize: cell $cell dots, lines $step dots apart", ({ fontSize, cell, step }) => {
    const lines = printedTextLayout("Grüße\nПривет", fontSize, DOT);
    expect(lines).toHaveLength(2);
    for (const [i, line] of (lines ?? []).entries()) {
      expect(line.top).toBeCloseTo(i * step);
      expect(line.cellPx).toBeCloseTo(cell);
      // Ascent plus descent fill the cell, so the em is the cell scaled by the font's own figures.
      expect(line.emPx).toBeCloseTo((cell * font.unitsPerEm) / (font.ascent + font.descent));
      expect(line.baseline).toBeCloseTo((cell * font.ascent) / (font.ascent + font.descent));
    }
  });

  test.each([
    { zoom: 1, p: 4, top: 15, em: 10.309, baseline: 9.569 },
    { zoom: 2.5, p: 10, top: 37.5, em: 25.772, baseline: 23.922 },
  ])("at $zoom × the figures scale with the canvas", ({ p, top, em, baseline }) => {
    const [, second] = printedTextLayout("東京\nÜrün", "3", p) ?? [];
    expect(second).toMatchObject({ text: "Ürün", graphic: true });
    expect(second.top).toBeCloseTo(top);
    expect(second.emPx).toBeCloseTo(em, 3);
    expect(second.baseline).toBeCloseTo(baseline, 3);
  });

  test("in a mixed text, plain lines sit at their printed places too, as high as the printed cell", () => {
    const lines = printedTextLayout("Łódź\nWarehouse 3\n東京", "2", DOT);
    expect(lines?.map((l) => [l.text, l.graphic, l.top, l.graphic ? "graphic" : l.emPx])).toEqual([
      ["Łódź", true, 0, "graphic"],
      ["Warehouse 3", false, 24, 20],
      ["東京", true, 48, "graphic"],
    ]);
  });

  test.each([
    { content: "Hello\nWorld", layout: null },
    { content: "", layout: null },
    { content: "tab\there\r", layout: null },
    { content: "\u007f", layout: null },
    { content: "\u0080", layout: ["\u0080"] },
    { content: "naïve", layout: ["naïve"] },
    { content: "☃", layout: ["☃"] },
  ])("$content: $layout", ({ content, layout }) => {
    expect(printedTextLayout(content, "3", DOT)?.map((l) => l.text) ?? null).toEqual(layout);
  });
});

test("the canvas view carries the printed lines only for text with a line in another script", () => {
  const view = (content: string) => elementView({ type: "text", id: "t", x: 1, y: 2, content, fontSize: "3", rotation: 90 }, 4);
  expect(view("Price 4.99")).toMatchObject({ kind: "text", x: 4, y: 8, rotation: 90, printed: null });
  expect(view("Prix 4,99 €")).toMatchObject({ kind: "text", x: 4, y: 8, rotation: 90, printed: [{ text: "Prix 4,99 €", graphic: true, top: 0 }] });
});
