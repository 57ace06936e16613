import { pxToMm } from "../units";

/** The selection frame after a resize, in canvas px: top-left corner and size. */
export interface Frame {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Frames narrower or lower than this are refused while a handle is dragged. */
export const MIN_FRAME_PX = 10;

/** Refuses frames under the minimum, and turned-over ones (a handle pulled past the opposite side). */
export function acceptFrame<B extends { width: number; height: number }>(oldBox: B, newBox: B): B {
  return newBox.width < MIN_FRAME_PX || newBox.height < MIN_FRAME_PX ? oldBox : newBox;
}

/**
 * What a resize stores, by kind. A text in the printer's fonts keeps its font size (only
 * its corner moves) and a line offers no handles, so neither stores a size; a text in a
 * typeface stores its box, which it wraps to. Other kinds store nothing.
 */
export function storedAfterResize(kind: unknown, frame: Frame, zoom: number, typeface = false): Record<string, number> | null {
  const x = pxToMm(frame.x, zoom);
  const y = pxToMm(frame.y, zoom);
  const w = pxToMm(frame.width, zoom);
  const h = pxToMm(frame.height, zoom);
  switch (kind) {
    case "box":
      return { x, y, width: Math.max(5, w), height: Math.max(5, h) };
    case "barcode":
      return { x, y, width: Math.max(10, w), height: Math.max(5, h) };
    case "qrcode":
      return { x, y, size: Math.max(5, w) };
    case "image":
      return { x, y, width: Math.max(1, Math.round(w * 10) / 10), height: Math.max(1, Math.round(h * 10) / 10) };
    case "text":
      return typeface ? { x, y, width: Math.max(2, w), height: Math.max(2, h) } : { x, y };
    default:
      return null;
  }
}
