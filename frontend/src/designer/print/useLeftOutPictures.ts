import { useEffect, useState } from "react";
import type { LabelDocument } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { leftOutWarnings } from "./leftOutPictures";
import { RENDER_DELAY_MS } from "./PrinterOutput";

/** Warnings for the pictures the printed label will leave out; none for a label without pictures. */
export function useLeftOutPictures(document: LabelDocument): string[] {
  const [found, setFound] = useState<{ request: string; warnings: string[] } | null>(null);
  const request = document.elements.some((e) => e?.type === "image") ? JSON.stringify(document) : null;

  useEffect(() => {
    if (request === null) return;
    let current = true;
    const timer = setTimeout(() => {
      const doc = JSON.parse(request) as LabelDocument;
      usePrinterStore
        .getState()
        .renderDocument(doc)
        .then(
          (rendered) => leftOutWarnings(doc, rendered),
          // The Printer output view shows why a rendering failed.
          () => [] as string[],
        )
        .then((warnings) => {
          if (current) setFound({ request, warnings });
        });
    }, RENDER_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [request]);

  return found !== null && found.request === request ? found.warnings : [];
}
