import { useEffect, useState } from "react";
import type { LabelDocument } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { isGraphicLine } from "../canvas/printedText";
import { RENDER_DELAY_MS } from "./PrinterOutput";

// Only text in other scripts is drawn with fonts; a label without any is not rendered for this.
const drawsWithFonts = (doc: LabelDocument) => doc.elements.some((e) => e?.type === "text" && typeof e.content === "string" && isGraphicLine(e.content));

/**
 * The characters no font could draw, as the host's rendering of the label reports them;
 * none while it is being asked, when it cannot render, or when it is a host that does not say.
 */
export function useMissingCharacters(document: LabelDocument): string[] {
  const [missing, setMissing] = useState<{ request: string; characters: string[] } | null>(null);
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
            const characters = Array.isArray(label?.missingCharacters) ? label.missingCharacters.filter((c) => typeof c === "string") : [];
            if (current) setMissing({ request, characters });
          },
          // The Printer output view shows why a rendering failed.
          () => {
            if (current) setMissing({ request, characters: [] });
          },
        );
    }, RENDER_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [request]);

  return missing !== null && missing.request === request ? missing.characters : [];
}
