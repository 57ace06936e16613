import type { BarcodeElement, QrCodeElement } from "../../labels/types";
import { DEFAULT_QR_CONTENT } from "../defaults";
import { fieldsOf, numberField, textField } from "../elementFields";
import { roundHalfUp } from "../units";

/** No preview raster is asked for beyond this many pixels on a side; the canvas stretches what it gets. */
export const PREVIEW_PIXEL_CAP = 2048;

const BARCODE_SCALE = 2;
// The barcode rasteriser draws its millimetre options at 72 dots per inch, times the scale.
const RASTER_PX_PER_OPTION_MM = (72 / 25.4) * BARCODE_SCALE;
// Room kept under the cap for the human-readable line and the quiet zones.
const TEXT_ALLOWANCE_PX = 64;
/** The largest bar-height or width option asked for. */
export const MAX_BARCODE_OPTION = Math.floor((PREVIEW_PIXEL_CAP - TEXT_ALLOWANCE_PX) / RASTER_PX_PER_OPTION_MM);

const SYMBOLOGY_NAMES: Readonly<Record<string, string>> = {
  CODE128: "code128",
  CODE39: "code39",
  EAN13: "ean13",
  EAN8: "ean8",
  "UPC-A": "upca",
  ITF: "interleaved2of5",
  CODABAR: "codabar",
  ITF14: "itf14",
  "GS1-128": "gs1-128",
  DATAMATRIX: "datamatrix",
  "GS1-DATAMATRIX": "gs1datamatrix",
  PDF417: "pdf417",
  AZTEC: "azteccode",
  MAXICODE: "maxicode",
};

/** The rasteriser's symbology for a stored barcodeType; anything unknown previews as Code 128. */
export function symbologyName(barcodeType: unknown): string {
  const key = textField(barcodeType).toUpperCase();
  return Object.hasOwn(SYMBOLOGY_NAMES, key) ? SYMBOLOGY_NAMES[key] : "code128";
}

function flagField(v: unknown): boolean {
  return v === true || v === "true";
}

/** What makes a barcode preview: a new one is made when any of these changes, never on a move. */
export interface BarcodeInputs {
  text: string;
  symbology: string;
  showText: boolean;
  wpx: number;
  hpx: number;
}

export function barcodeInputs(el: BarcodeElement | unknown, p: number): BarcodeInputs {
  const f = fieldsOf(el);
  return {
    text: textField(f.content) || "PREVIEW",
    symbology: symbologyName(f.barcodeType),
    showText: flagField(f.showText),
    wpx: numberField(f.width, 0) * p,
    hpx: numberField(f.height, 0) * p,
  };
}

export interface BarcodeRequest {
  symbology: string;
  text: string;
  scale: number;
  /** bar height option */
  height: number;
  /** width option */
  width: number;
  includetext: boolean;
  textxalign: "center";
}

export function barcodeRequest(inputs: BarcodeInputs): BarcodeRequest {
  let height = Math.max(5, roundHalfUp(inputs.hpx / 10));
  let width = Math.max(10, roundHalfUp(inputs.wpx / 4));
  // An absurd box is asked for at a smaller size, proportions kept; the image is stretched anyway.
  const k = Math.min(1, MAX_BARCODE_OPTION / height, MAX_BARCODE_OPTION / width);
  if (k < 1) {
    height = Math.max(5, Math.min(MAX_BARCODE_OPTION, roundHalfUp(height * k)));
    width = Math.max(10, Math.min(MAX_BARCODE_OPTION, roundHalfUp(width * k)));
  }
  return {
    symbology: inputs.symbology,
    text: inputs.text,
    scale: BARCODE_SCALE,
    height,
    width,
    includetext: inputs.showText,
    textxalign: "center",
  };
}

/** What makes a QR preview. */
export interface QrInputs {
  text: string;
  spx: number;
}

export function qrInputs(el: QrCodeElement | unknown, p: number): QrInputs {
  const f = fieldsOf(el);
  return {
    text: textField(f.content) || DEFAULT_QR_CONTENT,
    spx: numberField(f.size, 0) * p,
  };
}

export interface QrRequest {
  text: string;
  width: number;
  margin: number;
  errorCorrectionLevel: "M";
}

export function qrRequest(inputs: QrInputs): QrRequest {
  return {
    text: inputs.text,
    width: Math.min(PREVIEW_PIXEL_CAP, Math.max(1, roundHalfUp(inputs.spx))),
    margin: 1,
    // The preview always uses M; the printed symbol uses the element's own level.
    errorCorrectionLevel: "M",
  };
}
