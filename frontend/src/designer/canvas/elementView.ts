// How each stored element is drawn on the canvas, read defensively: imported and
// stored labels may carry missing or wrongly typed fields, and none of them may
// break the canvas.

import { showFields } from "../../hostRules/placeholders";
import { reversedBoxMm } from "../../hostRules/reversedBox";
import { typefaceOf } from "../typeface/typefaces";
import { type PrintedLine, printedTextLayout } from "./printedText";
import { type TextAlign, alignOf, emPxForPoints, sizePtOf } from "../../hostRules/typefaceLayout";

/** Drawn coordinates are kept within this many pixels; farther is off screen anyway. */
const PX_LIMIT = 1e7;

const CANVAS_TEXT_MM: Readonly<Record<string, number>> = { "1": 2.5, "2": 3.5, "3": 4.5, "4": 6, "5": 8 };
const OTHER_TEXT_MM = 3.5;

export const CANVAS_FONT_FAMILY = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, sans-serif";

function finite(v: unknown, fallback: number): number {
  return typeof v === "number" && Number.isFinite(v) ? v : fallback;
}

function px(mm: number, p: number): number {
  const v = mm * p;
  return Math.max(-PX_LIMIT, Math.min(PX_LIMIT, v));
}

export function canvasTextMm(fontSize: unknown): number {
  const key = typeof fontSize === "string" || typeof fontSize === "number" ? String(fontSize) : "";
  return Object.hasOwn(CANVAS_TEXT_MM, key) ? CANVAS_TEXT_MM[key] : OTHER_TEXT_MM;
}

/** Stroke of a line or box: thickness × zoom px, at least 1 px. */
export function strokePx(thickness: unknown, p: number): number {
  return Math.max(1, (finite(thickness, 2) * p) / 4);
}

interface Placed {
  id: string;
  /** top-left corner, px */
  x: number;
  y: number;
}

/** A text in a typeface: drawn as the host draws it, wrapped and aligned in its box. */
export interface TypefaceView {
  family: string;
  emPx: number;
  bold: boolean;
  italic: boolean;
  align: TextAlign;
  /** The wrapping width; 0 for none. */
  widthPx: number;
  heightPx: number;
}

export type ElementView =
  | (Placed & {
      kind: "text";
      text: string;
      fontPx: number;
      bold: boolean;
      rotation: number;
      /** Each line at its printed place when some line prints as a picture; null otherwise. */
      printed: PrintedLine[] | null;
      /** Set when the text names a typeface; `printed` is null then. */
      typeface: TypefaceView | null;
      /** White on black: the box turned over, in px; null for black on white. */
      reversed: { widthPx: number; heightPx: number } | null;
    })
  | (Placed & { kind: "line"; lengthPx: number; strokePx: number; vertical: boolean })
  | (Placed & { kind: "box"; widthPx: number; heightPx: number; strokePx: number; filled: boolean; radiusPx: number })
  | (Placed & { kind: "barcode"; widthPx: number; heightPx: number })
  | (Placed & { kind: "qrcode"; sizePx: number })
  | (Placed & { kind: "image"; widthPx: number; heightPx: number; rotation: number });

function reversedPx(r: Record<string, unknown>, p: number): { widthPx: number; heightPx: number } {
  const { w, h } = reversedBoxMm(r);
  return { widthPx: px(w, p), heightPx: px(h, p) };
}

/** The drawing of one element at p px per mm, or null for a record that draws nothing. */
export function elementView(el: unknown, p: number): ElementView | null {
  if (typeof el !== "object" || el === null) return null;
  const r = el as Record<string, unknown>;
  const id = typeof r.id === "string" ? r.id : "";
  const x = px(finite(r.x, 0), p);
  const y = px(finite(r.y, 0), p);
  switch (r.type) {
    case "text": {
      const typed = typeof r.content === "string" ? r.content : typeof r.content === "number" ? String(r.content) : "";
      // Date and time fields show what they would print now.
      const content = showFields(typed, new Date());
      const family = typefaceOf(r);
      const typeface: TypefaceView | null = family
        ? {
            family,
            emPx: emPxForPoints(sizePtOf(r.fontSizePt), p),
            bold: r.bold === true,
            italic: r.italic === true,
            align: alignOf(r.align),
            widthPx: Math.max(0, px(finite(r.width, 0), p)),
            heightPx: Math.max(0, px(finite(r.height, 0), p)),
          }
        : null;
      return {
        kind: "text",
        id,
        x,
        y,
        text: content,
        fontPx: canvasTextMm(r.fontSize) * p,
        bold: r.bold === true,
        rotation: finite(r.rotation, 0),
        printed: typeface ? null : printedTextLayout(content, r.fontSize, p),
        typeface,
        reversed: r.reverse === true ? reversedPx(r, p) : null,
      };
    }
    case "line":
      return {
        kind: "line",
        id,
        x,
        y,
        lengthPx: px(finite(r.width, 10), p),
        strokePx: strokePx(r.thickness, p),
        vertical: r.rotation === 90,
      };
    case "box": {
      const widthPx = px(finite(r.width, 10), p);
      const heightPx = px(finite(r.height, 10), p);
      return {
        kind: "box",
        id,
        x,
        y,
        widthPx,
        heightPx,
        strokePx: strokePx(r.thickness, p),
        filled: r.fill === true,
        radiusPx: Math.max(0, Math.min(px(finite(r.radius, 0), p), Math.min(Math.abs(widthPx), Math.abs(heightPx)) / 2)),
      };
    }
    case "barcode":
      return { kind: "barcode", id, x, y, widthPx: px(finite(r.width, 40), p), heightPx: px(finite(r.height, 10), p) };
    case "qrcode":
      return { kind: "qrcode", id, x, y, sizePx: px(finite(r.size, 20), p) };
    case "image": {
      const rotation = finite(r.rotation, 0);
      return {
        kind: "image",
        id,
        x,
        y,
        widthPx: px(finite(r.width, 10), p),
        heightPx: px(finite(r.height, 10), p),
        // The printer turns a picture by quarter turns only.
        rotation: rotation === 90 || rotation === 180 || rotation === 270 ? rotation : 0,
      };
    }
    default:
      return null;
  }
}
