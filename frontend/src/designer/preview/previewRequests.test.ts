import { describe, expect, it } from "vitest";
import { DEFAULT_QR_CONTENT } from "../defaults";
import {
  MAX_BARCODE_OPTION,
  PREVIEW_PIXEL_CAP,
  barcodeInputs,
  barcodeRequest,
  qrInputs,
  qrRequest,
  symbologyName,
} from "./previewRequests";

const barcode = (over: Record<string, unknown> = {}) => ({
  id: "b",
  type: "barcode",
  x: 4,
  y: 16,
  content: "1234567890",
  barcodeType: "CODE128",
  width: 48,
  height: 12,
  showText: true,
  rotation: 0,
  ...over,
});

describe("barcode preview requests", () => {
  it.each([
    ["CODE128", "code128"],
    ["CODE39", "code39"],
    ["EAN13", "ean13"],
    ["EAN8", "ean8"],
    ["UPC-A", "upca"],
    ["ITF", "interleaved2of5"],
    ["CODABAR", "codabar"],
    ["ITF14", "itf14"],
    ["gs1-128", "gs1-128"],
    ["DataMatrix", "datamatrix"],
    ["GS1-DATAMATRIX", "gs1datamatrix"],
    ["pdf417", "pdf417"],
    ["AZTEC", "azteccode"],
    ["MaxiCode", "maxicode"],
    ["ean13", "ean13"],
    ["QR", "code128"],
    ["code128", "code128"],
    ["", "code128"],
    ["constructor", "code128"],
    [undefined, "code128"],
    [42, "code128"],
  ])("symbology of %s is %s", (type, name) => {
    expect(symbologyName(type)).toBe(name);
  });

  it.each([
    // name, element fields, p, expected request fields
    ["start barcode at 100 %", {}, 4, { text: "1234567890", height: 5, width: 48, includetext: true }],
    ["start barcode at 250 %", {}, 10, { height: 12, width: 120 }],
    ["halves round up", { width: 50, height: 11.25 }, 4, { height: 5, width: 50 }],
    ["bar height from the box", { height: 40 }, 4, { height: 16 }],
    ["floors at 5 and 10", { width: 2, height: 1 }, 4, { height: 5, width: 10 }],
    ["empty content previews PREVIEW", { content: "" }, 4, { text: "PREVIEW" }],
    ["missing content previews PREVIEW", { content: undefined }, 4, { text: "PREVIEW" }],
    ["numeric content", { content: 12345 }, 4, { text: "12345" }],
    ["no human-readable line", { showText: false }, 4, { includetext: false }],
    ["missing showText", { showText: undefined }, 4, { includetext: false }],
    ["missing sizes", { width: undefined, height: "x" }, 4, { height: 5, width: 10 }],
    ["infinite size", { width: Number.POSITIVE_INFINITY, height: Number.NaN }, 4, { height: 5, width: 10 }],
    ["negative size", { width: -50, height: -10 }, 4, { height: 5, width: 10 }],
  ])("%s", (_name, over, p, expected) => {
    const req = barcodeRequest(barcodeInputs(barcode(over), p));
    expect(req).toMatchObject({ scale: 2, textxalign: "center", ...expected });
  });

  it.each([
    ["very wide", { width: 100000, height: 12 }],
    ["very high", { width: 48, height: 100000 }],
    ["both", { width: 1e9, height: 1e9 }],
    ["largest label at 250 %", { width: 1000, height: 1000 }],
  ])("an absurd box (%s) is asked for within the cap", (_name, over) => {
    const req = barcodeRequest(barcodeInputs(barcode(over), 10));
    expect(req.width).toBeLessThanOrEqual(MAX_BARCODE_OPTION);
    expect(req.height).toBeLessThanOrEqual(MAX_BARCODE_OPTION);
    expect(req.width).toBeGreaterThanOrEqual(10);
    expect(req.height).toBeGreaterThanOrEqual(5);
  });

  it("keeps the proportions of a capped box", () => {
    const req = barcodeRequest(barcodeInputs(barcode({ width: 4000, height: 1000 }), 4));
    // 4000 x 400 options scaled to the cap: 349 x 35
    expect(req.width).toBe(MAX_BARCODE_OPTION);
    expect(req.height).toBe(35);
  });

  it("inputs leave out the position, so a move makes no new preview", () => {
    const a = barcodeInputs(barcode(), 4);
    const b = barcodeInputs(barcode({ x: 30, y: -5, rotation: 90 }), 4);
    expect(b).toEqual(a);
    expect(barcodeInputs(barcode(), 4.8)).not.toEqual(a);
  });

  it("survives records that are not records", () => {
    for (const odd of [null, undefined, 7, "barcode", []]) {
      expect(barcodeRequest(barcodeInputs(odd, 4))).toMatchObject({ symbology: "code128", text: "PREVIEW" });
    }
  });
});

describe("QR preview requests", () => {
  const qr = (over: Record<string, unknown> = {}) => ({
    id: "q",
    type: "qrcode",
    x: 4,
    y: 8,
    content: "hello",
    size: 18,
    errorCorrection: "H",
    ...over,
  });

  it.each([
    ["start size at 100 %", {}, 4, { text: "hello", width: 72 }],
    ["start size at 250 %", {}, 10, { width: 180 }],
    ["fractional pixels round halves up", { size: 18.125 }, 4, { width: 73 }],
    ["empty content previews the default address", { content: "" }, 4, { text: DEFAULT_QR_CONTENT }],
    ["missing content", { content: null }, 4, { text: DEFAULT_QR_CONTENT }],
    ["absurd size", { size: 1e6 }, 10, { width: PREVIEW_PIXEL_CAP }],
    ["missing size", { size: undefined }, 4, { width: 1 }],
    ["negative size", { size: -5 }, 4, { width: 1 }],
  ])("%s", (_name, over, p, expected) => {
    expect(qrRequest(qrInputs(qr(over), p))).toMatchObject({ margin: 1, errorCorrectionLevel: "M", ...expected });
  });

  it("previews at level M whatever the element's level", () => {
    for (const level of ["L", "M", "Q", "H", "bogus", undefined]) {
      expect(qrRequest(qrInputs(qr({ errorCorrection: level }), 4)).errorCorrectionLevel).toBe("M");
    }
  });

  it("inputs are the content and the pixel size only", () => {
    expect(qrInputs(qr({ x: 99, errorCorrection: "L" }), 4)).toEqual(qrInputs(qr(), 4));
    expect(qrInputs(qr(), 4.8)).not.toEqual(qrInputs(qr(), 4));
  });
});
