import { useEffect, useState } from "react";
import type { LabelDocument } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { isGraphicLine } from "../canvas/printedText";
import { typefaceOf } from "../typeface/typefaces";
import { RENDER_DELAY_MS } from "./PrinterOutput";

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

/**
 * The characters no font could draw and the typefaces drawn in the bundled face instead, as the
 * host's rendering of the label reports them; none while it is being asked, when it cannot
 * render, or when it is a host that does not say.
 */
export function useMissingCharacters(document: LabelDocument): FontShortfall {
  const [missing, setMissing] = useState<{ request: string; shortfall: FontShortfall } | null>(null);
  const request = drawsWithFonts(document) ? JSON.stringify(document) : null;

  useEffect(() => {
    if (request === null) return;
    let current = true;
    const timer = setTimeout(() => {
      usePrinterStore
        .getState()
        .renderDocument(JSON.parse(request) as LabelDocument)
        .then(
          (label) => {
            const shortfall = { characters: texts(label?.missingCharacters), fonts: texts(label?.missingFonts) };
            if (current) setMissing({ request, shortfall });
          },
          // The Printer output view shows why a rendering failed.
          () => {
            if (current) setMissing({ request, shortfall: NONE });
          },
        );
    }, RENDER_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [request]);

  return missing !== null && missing.request === request ? missing.shortfall : NONE;
}
