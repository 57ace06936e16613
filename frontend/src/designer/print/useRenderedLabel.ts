import { useEffect, useState } from "react";
import type { PrinterModel, RenderedLabel } from "../../bridge/types";
import type { LabelDocument } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDrawingPrinter } from "../canvas/drawingDpi";
import { RENDER_DELAY_MS } from "./PrinterOutput";

/**
 * What `read` makes of the host's rendering of `document` (null: nothing to ask, `none` is
 * answered), asked a moment after the label last changed; `none` while it is being asked and
 * when the rendering fails (the Printer output view shows why).
 */
export function useRenderedLabel<T>(
  document: LabelDocument | null,
  read: (document: LabelDocument, rendered: RenderedLabel | null) => T | Promise<T>,
  none: T,
): T {
  const [found, setFound] = useState<{ request: string; value: T } | null>(null);
  const printer = useDrawingPrinter();
  const request = document === null ? null : JSON.stringify({ document, printer });

  useEffect(() => {
    if (request === null) return;
    let current = true;
    const timer = setTimeout(() => {
      const { document: doc, printer: model } = JSON.parse(request) as { document: LabelDocument; printer: PrinterModel };
      usePrinterStore
        .getState()
        .renderDocument(doc, undefined, model)
        .then(
          (rendered) => read(doc, rendered),
          () => none,
        )
        .then((value) => {
          if (current) setFound({ request, value });
        });
    }, RENDER_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
    // `read` and `none` are fixed per caller.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [request]);

  return found !== null && found.request === request ? found.value : none;
}
