import { describe, expect, it } from "vitest";
import type { LabelDocument } from "../../labels/types";
import { setup } from "../../test/printerStoreSetup";

describe("renderDocument: the printer output without printing", () => {
  const doc: LabelDocument = { size: { name: "58 x 40", width: 58, height: 40 }, elements: [] };
  const rendered = { png: "QUJD", width: 464, height: 320, copies: 1, diagnostics: [] };

  it("asks the host for the rendering, needs no printer, prints nothing and keeps no history", async () => {
    const { host, store, history, s } = setup({ render_document: () => rendered });
    store.setState({ connectedDevice: null });
    await expect(s().renderDocument(doc, { copies: 2 })).resolves.toEqual(rendered);
    await expect(s().renderDocument(doc)).resolves.toEqual(rendered);
    expect(host.argsOf("render_document")).toEqual([
      { document: doc, options: { copies: 2 } },
      { document: doc, options: null },
    ]);
    expect(history).toEqual([]);
    expect(s().isPrinting).toBe(false);
  });

  it("rejects with the host's text and leaves the store's messages alone", async () => {
    const { s } = setup({
      render_document: () => {
        throw "The label could not be rendered";
      },
    });
    await expect(s().renderDocument(doc)).rejects.toBe("The label could not be rendered");
    expect(s().lastError).toBeNull();
  });

  it("answers null in web preview without calling anything", async () => {
    const { host, s } = setup({}, { isPreview: () => true });
    await expect(s().renderDocument(doc)).resolves.toBeNull();
    await expect(s().renderElements(doc, { language: "zpl", dotsPerMm: 12 })).resolves.toBeNull();
    expect(host.calls).toEqual([]);
  });

  it("draws for the printer asked for, else the connected one; TSPL at 8 is asked as before", async () => {
    const { host, store, s } = setup({ render_document: () => rendered, render_elements: () => ({ dotsPerMm: 12, elements: [] }) });
    store.setState({ connectedDevice: { id: "tcp-1", name: "Zebra", deviceType: "tcp", ip: "10.0.0.9", port: 9100, language: "zpl", dotsPerMm: 12 } as never });
    await s().renderDocument(doc);
    await s().renderDocument(doc, undefined, { language: "tspl", dotsPerMm: 24 });
    await s().renderDocument(doc, undefined, { language: "tspl", dotsPerMm: 8 });
    expect(host.argsOf("render_document").map((a) => a.printer)).toEqual([{ language: "zpl", dotsPerMm: 12 }, { language: "tspl", dotsPerMm: 24 }, undefined]);

    await expect(s().renderElements(doc, { language: "zpl", dotsPerMm: 12 })).resolves.toEqual({ dotsPerMm: 12, elements: [] });
    await s().renderElements(doc, { language: "tspl", dotsPerMm: 8 });
    expect(host.argsOf("render_elements")).toEqual([{ document: doc, printer: { language: "zpl", dotsPerMm: 12 } }, { document: doc }]);
  });
});
