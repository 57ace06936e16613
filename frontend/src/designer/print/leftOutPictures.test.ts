import { describe, expect, it } from "vitest";
import type { LabelDocument, LabelElement } from "../../labels/types";
import { leftOutWarnings } from "./leftOutPictures";

const image = (id: string, data: string) =>
  ({ id, type: "image", x: 0, y: 0, width: 10, height: 10, data, dither: "threshold", threshold: 128, invert: false }) as LabelElement;

const doc: LabelDocument = {
  size: { name: "S", width: 58, height: 40 },
  elements: [
    image("logo", "data:image/png;base64,GOOD"),
    { id: "t", type: "text", x: 0, y: 0, content: "A", fontSize: "2", bold: false, width: 10, height: 4 },
    image("old", "data:image/png;base64,BROKEN"),
  ],
};

describe("leftOutWarnings", () => {
  it("names the host's left-out elements by their image number, with its reason", async () => {
    const rendered = { leftOut: [{ id: "old", message: "PNG data is truncated" }, { id: "unknown", message: "x" }, "junk"] };
    expect(await leftOutWarnings(doc, rendered)).toEqual(["Image 2 cannot be read and will be left out: PNG data is truncated"]);
  });

  it.each([["an older host", {}], ["a host that leaves nothing out", { leftOut: [] }]])("says nothing for %s", async (_n, rendered) => {
    expect(await leftOutWarnings(doc, rendered)).toEqual([]);
  });

  it("without a host, tries each picture as the canvas does", async () => {
    const tried: unknown[] = [];
    const warnings = await leftOutWarnings(doc, null, (el) => {
      tried.push(el.id);
      return Promise.resolve(el.data === "data:image/png;base64,BROKEN" ? { ok: false, message: "cannot decode" } : { ok: true });
    });
    expect(tried).toEqual(["logo", "old"]);
    expect(warnings).toEqual(["Image 2 cannot be read and will be left out: cannot decode"]);
  });
});
