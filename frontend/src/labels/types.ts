// The label as the designer holds it and as it crosses the bridge.

export interface LabelSize {
  name: string;
  width: number;
  height: number;
}

interface ElementBase {
  id: string;
  x: number;
  y: number;
  rotation?: number;
}

export interface TextElement extends ElementBase {
  type: "text";
  content: string;
  fontSize: string;
  bold: boolean;
  width: number;
  height: number;
  /** Absent or "printer": the printer's fonts; any other value names a typeface the host draws. */
  fontFamily?: string;
  /** Size in points of a typeface; 10 when absent. */
  fontSizePt?: number;
  italic?: boolean;
  /** Within the element's width, for a typeface; left when absent. */
  align?: "left" | "center" | "right";
}

export interface BarcodeElement extends ElementBase {
  type: "barcode";
  content: string;
  barcodeType: string;
  width: number;
  height: number;
  showText: boolean;
}

export interface QrCodeElement extends ElementBase {
  type: "qrcode";
  content: string;
  size: number;
  errorCorrection: string;
}

export interface LineElement extends ElementBase {
  type: "line";
  width: number;
  thickness: number;
}

export interface BoxElement extends ElementBase {
  type: "box";
  width: number;
  height: number;
  thickness: number;
}

export type ImageDither = "threshold" | "diffusion";

/** A picture printed as dots; `data` is the picture as a data URL. */
export interface ImageElement extends ElementBase {
  type: "image";
  width: number;
  height: number;
  data: string;
  dither: ImageDither;
  /** 0..255; a grey below it prints. */
  threshold: number;
  invert: boolean;
}

export type LabelElement = TextElement | BarcodeElement | QrCodeElement | LineElement | BoxElement | ImageElement;

export interface LabelDocument {
  size: LabelSize;
  elements: LabelElement[];
}

export interface PrintOptions {
  copies?: number | null;
  density?: number | null;
  speed?: number | null;
  paperType?: string | null;
  autoCut?: boolean | null;
}
