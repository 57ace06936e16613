import { describe, expect, it } from "vitest";
import type { PrinterModel } from "../../bridge/types";
import type { LabelDocument, LabelElement } from "../../labels/types";
import { BATCH_SIZE, dotsCache, dotsKey } from "./printedDots";

const SIZE = { name: "58×40mm", width: 58, height: 40 };
const TSPL_203: PrinterModel = { language: "tspl", dotsPerMm: 8 };
const ZPL_300: PrinterModel = { language: "zpl", dotsPerMm: 12 };
const TSPL_600: PrinterModel = { language: "tspl", dotsPerMm: 24 };
const text = (id: string, x: number, content: string) => ({ id, type: "text", x, y: 2, rotation: 0, content, fontSize: "2" }) as unknown as LabelElement;

// A host that answers each element with its content's length as the ink width, at the
// printer's dots per mm (or, as an older host, without saying).
function fakeHost(fail = false, saysDotsPerMm = true) {
  const calls: LabelDocument[] = [];
  const printers: PrinterModel[] = [];
  const source = {
    render: (doc: LabelDocument, printer: PrinterModel) => {
      calls.push(doc);
      printers.push(printer);
      if (fail) return Promise.reject(new Error("host gone"));
      return Promise.resolve({
        ...(saysDotsPerMm ? { dotsPerMm: printer.dotsPerMm } : {}),
        elements: doc.elements.map((e) => {
          const content = String((e as { content?: unknown }).content ?? "");
          return { id: e.id, left: 0, top: -1, width: content.length, height: 3, png: content ? `png:${content}` : undefined, missingCharacters: content.includes("€") ? ["€"] : [] };
        }),
      });
    },
    decode: (png: string) => Promise.resolve(`decoded ${png}`),
  };
  return { calls, printers, source };
}

describe("the canvas's printed dots", () => {
  it("keys an element by what it prints, not by its id or position", () => {
    expect(dotsKey(text("a", 1, "X"), SIZE, TSPL_203)).toBe(dotsKey(text("b", 30, "X"), SIZE, TSPL_203));
    expect(dotsKey(text("a", 1, "X"), SIZE, TSPL_203)).not.toBe(dotsKey(text("a", 1, "Y"), SIZE, TSPL_203));
    expect(dotsKey({ ...text("a", 1, "X"), rotation: 90 } as LabelElement, SIZE, TSPL_203)).not.toBe(dotsKey(text("a", 1, "X"), SIZE, TSPL_203));
    // The label cuts what reaches beyond its longer side.
    expect(dotsKey(text("a", 1, "X"), SIZE, TSPL_203)).not.toBe(dotsKey(text("a", 1, "X"), { ...SIZE, width: 100 }, TSPL_203));
  });

  it("asks once per task for all the new elements, in batches, and never again for a moved one", async () => {
    const { calls, source } = fakeHost();
    const cache = dotsCache(source);
    const many = Array.from({ length: BATCH_SIZE + 5 }, (_, i) => text(`t${i}`, i, `item ${i}`));
    const pictures = await Promise.all(many.map((e) => cache.picture(e, SIZE, TSPL_203)));
    expect(calls.map((c) => c.elements.length)).toEqual([BATCH_SIZE, 5]);
    expect(pictures[7]).toEqual({ image: "decoded png:item 7", left: 0, top: -1, width: 6, height: 3, dotsPerMm: 8, missingCharacters: [], leftOut: null });
    // Sent without their positions, so the host's answer does not depend on them.
    expect(calls[0].elements.every((e) => e.x === 0 && e.y === 0)).toBe(true);

    const moved = await cache.picture({ ...many[7], x: 40 } as LabelElement, SIZE, TSPL_203);
    expect(moved).toBe(pictures[7]);
    expect(calls).toHaveLength(2);

    const changed = await cache.picture(text("t7", 7, "price €"), SIZE, TSPL_203);
    expect(calls).toHaveLength(3);
    expect(changed?.missingCharacters).toEqual(["€"]);
  });

  it("gives null for nothing printed only in the image, and asks again after a failure", async () => {
    const empty = await dotsCache(fakeHost().source).picture(text("e", 0, ""), SIZE, TSPL_203);
    expect(empty).toMatchObject({ image: null, width: 0 });

    const failing = fakeHost(true);
    const cache = dotsCache(failing.source);
    expect(await cache.picture(text("a", 0, "X"), SIZE, TSPL_203)).toBeNull();
    expect(await cache.picture(text("a", 0, "X"), SIZE, TSPL_203)).toBeNull();
    expect(failing.calls).toHaveLength(2);
  });

  it("keys an element by the printer too: each language and resolution draws it afresh", () => {
    const keys = [TSPL_203, ZPL_300, TSPL_600, { language: "zpl", dotsPerMm: 8 } as PrinterModel].map((p) => dotsKey(text("a", 1, "X"), SIZE, p));
    expect(new Set(keys).size).toBe(keys.length);
    expect(dotsKey(text("a", 1, "X"), SIZE, { ...ZPL_300 })).toBe(keys[1]);
  });

  it("asks for another printer's dots in batches of their own and says at which dots per mm they are", async () => {
    const { calls, printers, source } = fakeHost();
    const cache = dotsCache(source);
    const many = Array.from({ length: BATCH_SIZE + 1 }, (_, i) => text(`t${i}`, i, `item ${i}`));
    const at203 = await Promise.all(many.map((e) => cache.picture(e, SIZE, TSPL_203)));
    expect(printers).toEqual([TSPL_203, TSPL_203]);

    // The printer changes: every element once more, in the same batches, none mixed with another printer's.
    const asked = many.map((e) => cache.picture(e, SIZE, ZPL_300));
    const other = cache.picture(many[0], SIZE, TSPL_600);
    const at300 = await Promise.all(asked);
    expect(calls.slice(2).map((c) => c.elements.length)).toEqual([BATCH_SIZE, 1, 1]);
    expect(printers.slice(2)).toEqual([ZPL_300, ZPL_300, TSPL_600]);
    expect(at300[3]).toMatchObject({ image: "decoded png:item 3", width: 6, dotsPerMm: 12 });
    expect(at203[3]?.dotsPerMm).toBe(8);
    expect((await other)?.dotsPerMm).toBe(24);

    // Back to the first printer: its pictures are still kept.
    expect(await cache.picture(many[3], SIZE, TSPL_203)).toBe(at203[3]);
    expect(calls).toHaveLength(5);
  });

  it("takes dots from a host that does not say their resolution as 8 per mm", async () => {
    const picture = await dotsCache(fakeHost(false, false).source).picture(text("a", 0, "X"), SIZE, ZPL_300);
    expect(picture?.dotsPerMm).toBe(8);
  });

  it("answers null without a host", async () => {
    const cache = dotsCache({ render: () => Promise.resolve(null), decode: () => Promise.resolve("x") });
    expect(await cache.picture(text("a", 0, "X"), SIZE, TSPL_203)).toBeNull();
  });
});
