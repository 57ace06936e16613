import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { barcodeInputs, barcodeRequest, qrInputs, qrRequest } from "./previewRequests";
import { rasteriseBarcode, rasteriseQr } from "./rasterisers";

// jsdom has no 2D context; this one keeps the bitmap the rasterisers write, so the real
// bwip-js and qrcode run end to end.
interface Written {
  width: number;
  height: number;
  dark: number;
}
let written: Written[] = [];

function fakeContext(canvas: HTMLCanvasElement) {
  const imageData = (w: number, h: number) => ({ width: w, height: h, data: new Uint8ClampedArray(w * h * 4) });
  return {
    setTransform() {},
    clearRect() {},
    fillRect() {},
    getImageData: (_x: number, _y: number, w: number, h: number) => imageData(w, h),
    createImageData: (w: number, h: number) => imageData(w, h),
    putImageData(img: { width: number; height: number; data: Uint8ClampedArray }) {
      let dark = 0;
      for (let i = 0; i < img.data.length; i += 4) {
        if (img.data[i + 3] > 0 && img.data[i] < 128) dark++;
      }
      written.push({ width: canvas.width, height: canvas.height, dark });
    },
  };
}

beforeEach(() => {
  written = [];
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement) {
    return fakeContext(this) as unknown as CanvasRenderingContext2D;
  } as never);
});
afterEach(() => vi.restoreAllMocks());

const barcode = (content: string, barcodeType: string, over: Record<string, unknown> = {}) =>
  barcodeRequest(barcodeInputs({ type: "barcode", content, barcodeType, width: 48, height: 12, showText: true, ...over }, 4));

describe("barcode rasteriser", () => {
  it.each([
    ["CODE128", "1234567890"],
    ["CODE128", ""],
    ["CODE39", "ABC-123"],
    ["EAN13", "590123412345"],
    ["EAN8", "9638507"],
    ["UPC-A", "03600029145"],
    ["ITF", "1234567890"],
    ["CODABAR", "A40156B"],
    ["unknown kind", "hello"],
  ])("draws %s %j", async (type, content) => {
    const canvas = await rasteriseBarcode(barcode(content, type));
    expect(canvas.width).toBeGreaterThan(0);
    expect(written).toHaveLength(1);
    expect(written[0].dark).toBeGreaterThan(100);
  });

  it.each([
    ["EAN13 with letters", "ABC123", "EAN13"],
    ["EAN13 with empty content (PREVIEW)", "", "EAN13"],
    ["Code 39 lower case", "abc", "CODE39"],
    ["UPC-A too long", "1234567890123456", "UPC-A"],
  ])("fails for %s", async (_name, content, type) => {
    await expect(rasteriseBarcode(barcode(content, type))).rejects.toThrow();
    expect(written).toHaveLength(0);
  });

  it("an absurd box yields a bitmap within the cap", async () => {
    const canvas = await rasteriseBarcode(barcode("1234567890", "CODE128", { width: 5000, height: 5000 }));
    expect(canvas.width).toBeLessThanOrEqual(2048);
    expect(canvas.height).toBeLessThanOrEqual(2048);
  });

  it("refuses a content so long its bitmap would pass the cap, before allocating it", async () => {
    await expect(rasteriseBarcode(barcode("x".repeat(450), "CODE128"))).rejects.toThrow(/refused/);
    expect(written).toHaveLength(0);
  });
});

describe("turns", () => {
  it("a request superseded before it is drawn is dropped undrawn", async () => {
    let current = true;
    const first = rasteriseBarcode(barcode("111", "CODE128"), () => current);
    const second = rasteriseBarcode(barcode("222", "CODE128"));
    current = false;
    await expect(first).rejects.toThrow(/superseded/);
    await expect(second).resolves.toBeInstanceOf(HTMLCanvasElement);
    expect(written).toHaveLength(1);
  });

});

describe("QR rasteriser", () => {
  const qr = (content: string, size: number, p = 4) => qrRequest(qrInputs({ type: "qrcode", content, size }, p));

  it("draws the requested width", async () => {
    const canvas = await rasteriseQr(qr("https://example.org", 18));
    expect(canvas.width).toBe(72);
    expect(canvas.height).toBe(72);
    expect(written[0].dark).toBeGreaterThan(500);
  });

  it("an absurd size stays at the cap", async () => {
    const canvas = await rasteriseQr(qr("x", 100000, 10));
    expect(canvas.width).toBeLessThanOrEqual(2048);
  });

  it("fails for content beyond what a QR code holds", async () => {
    await expect(rasteriseQr(qr("x".repeat(5000), 18))).rejects.toThrow();
  });
});
