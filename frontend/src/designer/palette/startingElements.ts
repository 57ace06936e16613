import type { LabelElement, LabelSize } from "../../labels/types";
import { DEFAULT_QR_CONTENT } from "../defaults";
import type { NewElement } from "../designerStore";

export interface PaletteEntry {
  kind: LabelElement["type"];
  text: string;
  tooltip: string;
}

export const PALETTE_ENTRIES: readonly PaletteEntry[] = [
  { kind: "text", text: "Text", tooltip: "Add Text" },
  { kind: "barcode", text: "Barcode", tooltip: "Add Barcode" },
  { kind: "qrcode", text: "QR Code", tooltip: "Add QR Code" },
  { kind: "line", text: "Line", tooltip: "Add Divider Line" },
  { kind: "box", text: "Box", tooltip: "Add Rectangle Box" },
  { kind: "image", text: "Image", tooltip: "Add Image" },
];

/** The kinds a button adds at once; a picture first needs its file. */
export type StartingKind = Exclude<LabelElement["type"], "image">;

const tenths = (mm: number) => Math.round(mm * 10) / 10;

/** The record a palette button adds on a page of the given size (before snapping and id). */
export function startingElement(kind: StartingKind, size: Pick<LabelSize, "width" | "height">): NewElement {
  const W = size.width;
  const H = size.height;
  switch (kind) {
    case "text":
      return { type: "text", x: 4, y: 4, content: "Sample Text", fontSize: "3", bold: false, rotation: 0, width: 40, height: 8 };
    case "barcode": {
      // Labels up to 8 mm wide have no room for the usual 4 mm margins: the barcode
      // takes the middle half instead, so it always has a width and fits.
      const narrow = W - 8 <= 0;
      return {
        type: "barcode",
        x: narrow ? tenths(W / 4) : 4,
        y: 16,
        content: "1234567890",
        barcodeType: "CODE128",
        width: narrow ? Math.max(0.1, tenths(W / 2)) : Math.min(48, W - 8),
        height: 12,
        showText: true,
        rotation: 0,
      };
    }
    case "qrcode":
      return { type: "qrcode", x: 4, y: 8, content: DEFAULT_QR_CONTENT, size: 18, errorCorrection: "M", rotation: 0 };
    case "line":
      return { type: "line", x: 3, y: 26, width: Math.max(10, W - 6), thickness: 2, rotation: 0 };
    case "box":
      return { type: "box", x: 2, y: 2, width: Math.max(10, W - 4), height: Math.max(10, H - 4), thickness: 1, rotation: 0 };
  }
}
