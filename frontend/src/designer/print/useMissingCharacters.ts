import type { RenderedLabel } from "../../bridge/types";
import type { LabelDocument } from "../../labels/types";
import { isGraphicLine } from "../../hostRules/printerFont";
import { typefaceOf } from "../typeface/typefaces";
import { useRenderedLabel } from "./useRenderedLabel";

// Only text in other scripts or in a typeface is drawn with fonts; a label without any is not rendered for this.
const drawsWithFonts = (doc: LabelDocument) =>
  doc.elements.some((e) => e?.type === "text" && (typefaceOf(e) !== null || (typeof e.content === "string" && isGraphicLine(e.content))));

/** What the host could not draw as asked: characters no font has, typefaces this machine lacks. */
export interface FontShortfall {
  characters: string[];
  fonts: string[];
}

const NONE: FontShortfall = { characters: [], fonts: [] };

const texts = (v: unknown): string[] => (Array.isArray(v) ? v.filter((c): c is string => typeof c === "string") : []);

const readShortfall = (_: LabelDocument, label: RenderedLabel | null): FontShortfall => ({
  characters: texts(label?.missingCharacters),
  fonts: texts(label?.missingFonts),
});

/**
 * The characters no font could draw and the typefaces drawn in the bundled face instead, as the
 * host's rendering of the label reports them; none while it is being asked, when it cannot
 * render, or when it is a host that does not say.
 */
export function useMissingCharacters(document: LabelDocument): FontShortfall {
  return useRenderedLabel(drawsWithFonts(document) ? document : null, readShortfall, NONE);
}
