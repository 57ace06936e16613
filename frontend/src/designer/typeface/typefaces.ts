// Which face a text element is drawn in, and what the designer says about it.

import type { FontFamily } from "../../bridge/types";
import { GRAPHIC_FONT_FAMILY } from "../canvas/graphicFont";

/** The stored value (and the absent one) that keeps the printer's own fonts. */
export const PRINTER_FONT = "printer";
/** What the host draws in when a label's typeface is not on this machine. */
export const FALLBACK_FACE = "DejaVu Sans";

/** The typeface a text element names, or null for the printer's fonts. */
export function typefaceOf(el: unknown): string | null {
  if (typeof el !== "object" || el === null) return null;
  const r = el as Record<string, unknown>;
  if (r.type !== "text") return null;
  const family = r.fontFamily;
  return typeof family === "string" && family !== "" && family !== PRINTER_FONT ? family : null;
}

/** Whether `family` is missing from a known font list; never while the list is unknown. */
export function isMissing(family: string, fonts: readonly FontFamily[] | null): boolean {
  return fonts !== null && !fonts.some((f) => f.family === family);
}

const quoted = (family: string) => `"${family.replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"`;

/**
 * The CSS font-family list that shows `family` as it prints: DejaVu Sans is the very file
 * the host draws with; a family this machine lacks is drawn in it, as the host draws it.
 */
export function cssFamily(family: string, fonts: readonly FontFamily[] | null): string {
  const bundled = `"${GRAPHIC_FONT_FAMILY}", sans-serif`;
  if (family === FALLBACK_FACE || isMissing(family, fonts)) return bundled;
  return `${quoted(family)}, ${bundled}`;
}

/** A canvas font: italic and bold as asked, at `emPx`. */
export function canvasFont(stack: string, emPx: number, bold: boolean, italic: boolean): string {
  return `${italic ? "italic " : ""}${bold ? "bold " : ""}${String(emPx)}px ${stack}`;
}

export function missingFontText(family: string): string {
  return `“${family}” is not installed here; it prints in ${FALLBACK_FACE}.`;
}
