import type { LabelElement } from "../../labels/types";
import type { ElementView } from "./elementView";
import type { PrintedPicture } from "./printedDots";

/** The element's frame in canvas px, turned as it prints; null for kinds whose ink is their frame. */
export interface PrintedFrame {
  width: number;
  height: number;
  rotation: number;
}

/** A typeface text without a box of its own is framed by its lines, never smaller than this. */
const MIN_TEXT_FRAME_PX = 8;

export function printedFrame(
  element: LabelElement,
  view: ElementView,
  ink: { right: number; bottom: number } = { right: 0, bottom: 0 },
): PrintedFrame | null {
  const r = Number((element as { rotation?: unknown }).rotation);
  const rotation = r === 90 || r === 180 || r === 270 ? r : 0;
  switch (view.kind) {
    case "barcode":
    case "box":
    case "image":
      return { width: view.widthPx, height: view.heightPx, rotation };
    case "qrcode":
      return { width: view.sizePx, height: view.sizePx, rotation };
    case "text":
      // A typeface's frame is the box its lines wrap in (the handles resize it), as without a host.
      // A printer-font text is framed from its position (the corner the handles pull) to its ink.
      if (!view.typeface) {
        return rotation === 0
          ? { width: Math.max(MIN_TEXT_FRAME_PX, ink.right), height: Math.max(MIN_TEXT_FRAME_PX, ink.bottom), rotation }
          : null;
      }
      return {
        width: view.typeface.widthPx > 0 ? view.typeface.widthPx : Math.max(MIN_TEXT_FRAME_PX, ink.right),
        height: view.typeface.heightPx > 0 ? view.typeface.heightPx : Math.max(MIN_TEXT_FRAME_PX, ink.bottom),
        rotation,
      };
    default:
      return null;
  }
}

/** The ink in canvas px from the element's position: each dot 1/dotsPerMm mm wide. */
export function inkRect(picture: PrintedPicture<unknown>, p: number) {
  const k = p / picture.dotsPerMm;
  return { x: picture.left * k, y: picture.top * k, width: picture.width * k, height: picture.height * k };
}

/**
 * A barcode or QR code whose whole dots leave part of its frame empty: the frame is drawn
 * faintly so that it can still be grabbed. One dot of slack counts as filling it.
 */
export function inkShortOfFrame(kind: ElementView["kind"], frame: PrintedFrame | null, picture: PrintedPicture<unknown>, p: number): boolean {
  if (!frame || (kind !== "barcode" && kind !== "qrcode")) return false;
  const k = p / picture.dotsPerMm;
  const across = frame.rotation === 90 || frame.rotation === 270;
  const w = (across ? picture.height : picture.width) * k;
  const h = (across ? picture.width : picture.height) * k;
  return w < frame.width - k || h < frame.height - k;
}
