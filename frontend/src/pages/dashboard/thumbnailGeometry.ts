import type { BarcodeElement, LabelElement, QrCodeElement } from "../../labels/types";
import { roundHalfUp } from "../../designer/units";

// The template thumbnail is a sketch, not a preview: barcodes and QR codes are
// decorative patterns that only look the part, so a catalogue of cards draws fast.

export interface ThumbnailFrame {
  /** Pixels of the drawing; its coordinate space is the label in millimetres. */
  widthPx: number;
  heightPx: number;
}

export function thumbnailFrame(widthMm: number, heightMm: number, maxW: number, maxH: number): ThumbnailFrame {
  const r = Math.min(maxW / widthMm, maxH / heightMm);
  return { widthPx: Math.max(20, roundHalfUp(widthMm * r)), heightPx: Math.max(20, roundHalfUp(heightMm * r)) };
}

const TEXT_SIZES: Record<string, number> = { "1": 2.3, "2": 3.2, "3": 4.2, "4": 5.8, "5": 8 };

export function thumbnailFontSize(step: string): number {
  return Object.hasOwn(TEXT_SIZES, step) ? TEXT_SIZES[step] : 3.2;
}

/** djb2 with XOR over UTF-16 code units, kept in signed 32 bits. */
export function contentHash(content: string): number {
  let h = 5381;
  for (let i = 0; i < content.length; i++) h = Math.imul(h, 33) ^ content.charCodeAt(i);
  return h;
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export function barcodeBarHeight(el: Pick<BarcodeElement, "height" | "showText">): number {
  return el.showText ? Math.max(3, el.height - 3) : el.height;
}

/** The decorative bars: the same content always gives the same bars, none past the right edge. */
export function barcodeBars(el: Pick<BarcodeElement, "x" | "y" | "width" | "height" | "showText" | "content">): Rect[] {
  const h = contentHash(el.content);
  const barHeight = barcodeBarHeight(el);
  const right = el.x + el.width;
  const tries = Math.max(6, Math.floor(el.width / 1.5));
  const bars: Rect[] = [];
  let pen = el.x;
  for (let o = 0; o < tries && pen < right; o++) {
    const w = ((h >> (o % 24)) & 3) !== 0 ? 0.65 : 1.3;
    if (pen + w > right) break;
    bars.push({ x: pen, y: el.y, w, h: barHeight });
    pen += w + (((h >> ((o + 2) % 24)) & 1) === 1 ? 0.9 : 0.55);
  }
  return bars;
}

/**
 * Filled rectangles as one path: a barcode's bars are one drawing object instead
 * of dozens, which keeps a catalogue page's memory down.
 */
export function rectsPath(rects: readonly Rect[]): string {
  const n = (v: number) => String(Math.round(v * 1000) / 1000);
  return rects.map((r) => `M${n(r.x)} ${n(r.y)}h${n(r.w)}v${n(r.h)}h${n(-r.w)}z`).join("");
}

export function barcodeTextSize(height: number): number {
  return Math.min(2.3, height * 0.28);
}

export interface QrSketch {
  frame: Rect;
  finders: { outer: Rect; inner: Rect }[];
  dots: Rect[];
}

export const QR_FRAME_STROKE = 0.4;
export const QR_FINDER_STROKE = 0.6;

export function qrSketch(el: Pick<QrCodeElement, "x" | "y" | "size">): QrSketch {
  const { x, y } = el;
  const s = el.size;
  const f = Math.max(2.4, 0.28 * s);
  const inner = 0.44 * f;
  const finderAt = (fx: number, fy: number) => ({
    outer: { x: x + fx, y: y + fy, w: f, h: f },
    inner: { x: x + fx + (f - inner) / 2, y: y + fy + (f - inner) / 2, w: inner, h: inner },
  });
  return {
    frame: { x, y, w: s, h: s },
    finders: [finderAt(0.4, 0.4), finderAt(s - f - 0.4, 0.4), finderAt(0.4, s - f - 0.4)],
    dots: [
      { x: x + s / 2 - 0.7, y: y + s / 2 - 0.7, w: 1.4, h: 1.4 },
      { x: x + s / 2 + 1.2, y: y + s / 3, w: 1.1, h: 1.1 },
      { x: x + s / 3, y: y + s / 2 + 1.2, w: 1.1, h: 1.1 },
    ],
  };
}

/** Stroke of lines and boxes: from the thickness when one is set. */
export function strokeWidth(el: LabelElement | { thickness?: number }): number {
  const thickness = (el as { thickness?: number }).thickness;
  return thickness ? Math.max(0.5, 0.45 * thickness) : 0.7;
}
