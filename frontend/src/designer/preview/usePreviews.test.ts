import { act, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { BarcodeElement, QrCodeElement } from "../../labels/types";
import type { BarcodeRequest, QrRequest } from "./previewRequests";
import { useBarcodePreview } from "./useBarcodePreview";
import { useQrPreview } from "./useQrPreview";

interface Pending<R> {
  req: R;
  resolve: (c: HTMLCanvasElement) => void;
  reject: (e: unknown) => void;
}
const barcodeCalls: Pending<BarcodeRequest>[] = [];
const qrCalls: Pending<QrRequest>[] = [];

function pending<R>(list: Pending<R>[], req: R) {
  return new Promise<HTMLCanvasElement>((resolve, reject) => list.push({ req, resolve, reject }));
}

vi.mock("./rasterisers", () => ({
  rasteriseBarcode: (req: BarcodeRequest) => pending(barcodeCalls, req),
  rasteriseQr: (req: QrRequest) => pending(qrCalls, req),
}));

beforeEach(() => {
  barcodeCalls.length = 0;
  qrCalls.length = 0;
});

const image = (name: string) => Object.assign(document.createElement("canvas"), { id: name });

const barcode: BarcodeElement = {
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
};

async function finish<R>(call: Pending<R>, result: HTMLCanvasElement | Error) {
  await act(async () => {
    if (result instanceof Error) call.reject(result);
    else call.resolve(result);
  });
}

describe("useBarcodePreview", () => {
  it("shows nothing until the first image, then keeps it while the next is made", async () => {
    const { result, rerender } = renderHook(({ el, p }) => useBarcodePreview(el, p), { initialProps: { el: barcode, p: 4 } });
    expect(result.current).toBeNull();
    expect(barcodeCalls).toHaveLength(1);
    await finish(barcodeCalls[0], image("first"));
    expect(result.current?.id).toBe("first");

    rerender({ el: barcode, p: 8 }); // zoom
    expect(barcodeCalls).toHaveLength(2);
    expect(barcodeCalls[1].req.width).toBe(96);
    expect(result.current?.id).toBe("first");
    await finish(barcodeCalls[1], image("second"));
    expect(result.current?.id).toBe("second");
  });

  it.each([
    ["a move", { x: 20, y: 30 }, 0],
    ["a rotation", { rotation: 90 }, 0],
    ["a new record with the same fields", {}, 0],
    ["the content", { content: "999" }, 1],
    ["the symbology", { barcodeType: "CODE39" }, 1],
    ["showText", { showText: false }, 1],
    ["the width", { width: 50 }, 1],
    ["the height", { height: 20 }, 1],
  ])("%s makes %i new previews", (_name, change, expected) => {
    const { rerender } = renderHook(({ el }) => useBarcodePreview(el, 4), { initialProps: { el: barcode } });
    rerender({ el: { ...barcode, ...change } as BarcodeElement });
    expect(barcodeCalls).toHaveLength(1 + expected);
  });

  it("a failure replaces the image with nothing", async () => {
    const { result, rerender } = renderHook(({ el }) => useBarcodePreview(el, 4), { initialProps: { el: barcode } });
    await finish(barcodeCalls[0], image("ok"));
    rerender({ el: { ...barcode, barcodeType: "EAN13", content: "ABC" } });
    await finish(barcodeCalls[1], new Error("cannot encode"));
    expect(result.current).toBeNull();
  });

  it("a superseded result arriving late is dropped", async () => {
    const { result, rerender } = renderHook(({ el }) => useBarcodePreview(el, 4), { initialProps: { el: barcode } });
    rerender({ el: { ...barcode, content: "2" } });
    await finish(barcodeCalls[1], image("newest"));
    await finish(barcodeCalls[0], image("stale"));
    expect(result.current?.id).toBe("newest");
  });

  it("nothing arrives after the view is gone", async () => {
    const { result, unmount } = renderHook(() => useBarcodePreview(barcode, 4));
    unmount();
    await finish(barcodeCalls[0], image("late"));
    expect(result.current).toBeNull();
  });

  it("an odd record asks for a preview without throwing", () => {
    const odd = { id: "x", type: "barcode", content: { a: 1 }, width: "wide", height: null } as unknown as BarcodeElement;
    renderHook(() => useBarcodePreview(odd, 4));
    expect(barcodeCalls[0].req).toMatchObject({ text: "PREVIEW", symbology: "code128", width: 10, height: 5 });
  });
});

describe("useQrPreview", () => {
  const qr: QrCodeElement = { id: "q", type: "qrcode", x: 4, y: 8, content: "hi", size: 18, errorCorrection: "H", rotation: 0 };

  it.each([
    ["a move", { x: 50 }, 0],
    ["the error level", { errorCorrection: "L" }, 0],
    ["the content", { content: "hello" }, 1],
    ["the size", { size: 20 }, 1],
  ])("%s makes %i new previews", (_name, change, expected) => {
    const { rerender } = renderHook(({ el }) => useQrPreview(el, 4), { initialProps: { el: qr } });
    rerender({ el: { ...qr, ...change } as QrCodeElement });
    expect(qrCalls).toHaveLength(1 + expected);
  });

  it("a zoom change re-rasterises and the newest wins", async () => {
    const { result, rerender } = renderHook(({ p }) => useQrPreview(qr, p), { initialProps: { p: 4 } });
    rerender({ p: 10 });
    expect(qrCalls.map((c) => c.req.width)).toEqual([72, 180]);
    await finish(qrCalls[1], image("big"));
    await finish(qrCalls[0], image("small"));
    expect(result.current?.id).toBe("big");
  });
});
