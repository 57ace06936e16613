import { type BarcodeRequest, PREVIEW_PIXEL_CAP, type QrRequest } from "./previewRequests";

// Both rasterisers are large; they are fetched on the first preview, never at start.
type Bwip = typeof import("bwip-js/browser");
type Qr = typeof import("qrcode");

let bwipLoading: Promise<Bwip> | null = null;
let qrLoading: Promise<Qr> | null = null;

function loadBwip(): Promise<Bwip> {
  bwipLoading ??= import("bwip-js/browser").catch((e: unknown) => {
    bwipLoading = null; // a failed fetch may succeed on the next preview
    throw e;
  });
  return bwipLoading;
}

function loadQr(): Promise<Qr> {
  // qrcode is a CommonJS package: its functions may sit on the default export.
  qrLoading ??= import("qrcode").then((m: Qr & { default?: Qr }) => m.default ?? m).catch((e: unknown) => {
    qrLoading = null;
    throw e;
  });
  return qrLoading;
}

// bwip-js names a few symbologies differently from our table.
const BWIP_ENCODERS: Readonly<Record<string, string>> = { codabar: "rationalizedCodabar" };

export function bwipEncoder(symbology: string): string {
  return Object.hasOwn(BWIP_ENCODERS, symbology) ? BWIP_ENCODERS[symbology] : symbology;
}

/** The options bwip-js is given for a request. */
export function bwipOptions(req: BarcodeRequest) {
  return {
    bcid: bwipEncoder(req.symbology),
    text: req.text,
    scale: req.scale,
    height: req.height,
    width: req.width,
    includetext: req.includetext,
    textxalign: req.textxalign,
  };
}

// A request superseded while the rasteriser loaded is dropped undrawn. Drawing
// the previews of a zoom in slices, one task each, kept the page responsive but
// took about half as long again until all were shown, so they are drawn at once.
function unlessSuperseded<T>(isCurrent: () => boolean, draw: () => T): Promise<T> {
  return Promise.resolve().then(() => {
    if (!isCurrent()) throw new Error("preview superseded");
    return draw();
  });
}

const always = () => true;

export function tooLarge(width: number, height: number): boolean {
  return width > PREVIEW_PIXEL_CAP || height > PREVIEW_PIXEL_CAP;
}

// The step of bwip-js's canvas drawing that allocates the bitmap.
interface BitmapSource {
  image(this: unknown, width: number, height: number): unknown;
}

export async function rasteriseBarcode(req: BarcodeRequest, isCurrent: () => boolean = always): Promise<HTMLCanvasElement> {
  const bwip = await loadBwip();
  return unlessSuperseded(isCurrent, () => drawBarcode(bwip, req));
}

function drawBarcode(bwip: Bwip, req: BarcodeRequest): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  const drawing = bwip.drawingCanvas(canvas) as ReturnType<Bwip["drawingCanvas"]> & BitmapSource;
  // Long contents make wide symbols whatever the options say; refuse them before the bitmap is made.
  const image = drawing.image;
  drawing.image = function (w: number, h: number) {
    if (tooLarge(w, h)) throw new Error(`preview of ${w} x ${h} px refused`);
    return image.call(this, w, h);
  };
  bwip.render(bwipOptions(req), drawing);
  return canvas;
}

export async function rasteriseQr(req: QrRequest, isCurrent: () => boolean = always): Promise<HTMLCanvasElement> {
  const qr = await loadQr();
  return unlessSuperseded(isCurrent, () => {
    const canvas = document.createElement("canvas");
    // Given a callback, qrcode draws and calls it before returning.
    let failure: unknown = null;
    qr.toCanvas(canvas, req.text, { width: req.width, margin: req.margin, errorCorrectionLevel: req.errorCorrectionLevel }, (e) => {
      failure = e ?? null;
    });
    if (failure) throw failure;
    return canvas;
  });
}
