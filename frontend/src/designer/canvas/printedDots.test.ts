import { describe, expect, it } from "vitest";
import type { LabelDocument, LabelElement } from "../../labels/types";
import { BATCH_SIZE, dotsCache, dotsKey } from "./printedDots";

const SIZE = { name: "58×40mm", width: 58, height: 40 };
const text = (id: string, x: number, content: string) => ({ id, type: "text", x, y: 2, rotation: 0, content, fontSize: "2" }) as unknown as LabelElement;

// A host that answers each element with its content's length as the ink width.
function fakeHost(fail = false) {
  const calls: LabelDocument[] = [];
  const source = {
    render: (doc: LabelDocument) => {
      calls.push(doc);
      if (fail) return Promise.reject(new Error("host gone"));
      return Promise.resolve({
        elements: doc.elements.map((e) => {
          const content = String((e as { content?: unknown }).content ?? "");
          return { id: e.id, left: 0, top: -1, width: content.length, height: 3, png: content ? `png:${content}` : undefined, missingCharacters: content.includes("€") ? ["€"] : [] };
        }),
      });
    },
    decode: (png: string) => Promise.resolve(`decoded ${png}`),
  };
  return { calls, source };
}

describe("the canvas's printed dots", () => {
  it("keys an element by what it prints, not by its id or position", () => {
    expect(dotsKey(text("a", 1, "X"), SIZE)).toBe(dotsKey(text("b", 30, "X"), SIZE));
    expect(dotsKey(text("a", 1, "X"), SIZE)).not.toBe(dotsKey(text("a", 1, "Y"), SIZE));
    expect(dotsKey({ ...text("a", 1, "X"), rotation: 90 } as LabelElement, SIZE)).not.toBe(dotsKey(text("a", 1, "X"), SIZE));
    // The label cuts what reaches beyond its longer side.
    expect(dotsKey(text("a", 1, "X"), SIZE)).not.toBe(dotsKey(text("a", 1, "X"), { ...SIZE, width: 100 }));
  });

  it("asks once per task for all the new elements, in batches, and never again for a moved one", async () => {
    const { calls, source } = fakeHost();
    const cache = dotsCache(source);
    const many = Array.from({ length: BATCH_SIZE + 5 }, (_, i) => text(`t${i}`, i, `item ${i}`));
    const pictures = await Promise.all(many.map((e) => cache.picture(e, SIZE)));
    expect(calls.map((c) => c.elements.length)).toEqual([BATCH_SIZE, 5]);
    expect(pictures[7]).toEqual({ image: "decoded png:item 7", left: 0, top: -1, width: 6, height: 3, missingCharacters: [], leftOut: null });
    // Sent without their positions, so the host's answer does not depend on them.
    expect(calls[0].elements.every((e) => e.x === 0 && e.y === 0)).toBe(true);

    const moved = await cache.picture({ ...many[7], x: 40 } as LabelElement, SIZE);
    expect(moved).toBe(pictures[7]);
    expect(calls).toHaveLength(2);

    const changed = await cache.picture(text("t7", 7, "price €"), SIZE);
    expect(calls).toHaveLength(3);
    expect(changed?.missingCharacters).toEqual(["€"]);
  });

  it("gives null for nothing printed only in the image, and asks again after a failure", async () => {
    const empty = await dotsCache(fakeHost().source).picture(text("e", 0, ""), SIZE);
    expect(empty).toMatchObject({ image: null, width: 0 });

    const failing = fakeHost(true);
    const cache = dotsCache(failing.source);
    expect(await cache.picture(text("a", 0, "X"), SIZE)).toBeNull();
    expect(await cache.picture(text("a", 0, "X"), SIZE)).toBeNull();
    expect(failing.calls).toHaveLength(2);
  });

  it("answers null without a host", async () => {
    const cache = dotsCache({ render: () => Promise.resolve(null), decode: () => Promise.resolve("x") });
    expect(await cache.picture(text("a", 0, "X"), SIZE)).toBeNull();
  });
});
