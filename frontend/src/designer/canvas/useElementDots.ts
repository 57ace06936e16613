import { useEffect, useEffectEvent, useMemo, useRef, useState } from "react";
import { withFieldsShown } from "../../hostRules/placeholders";
import type { LabelElement, LabelSize } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDesignerStore } from "../designerStore";
import { type LatestOnly, latestOnly } from "../preview/latestOnly";
import { useDrawingPrinter } from "./drawingDpi";
import { useHeldPointer } from "./pointerHold";
import { type PrintedPicture, dotsCache, dotsKey } from "./printedDots";

/** The host's PNG has clear paper, so elements drawn over each other show through as on paper. */
function decodePng(png: string): Promise<HTMLImageElement> {
  const img = new Image();
  img.src = `data:image/png;base64,${png}`;
  return img.decode().then(() => img);
}

/** One cache for the canvas: the same element anywhere, or again after an undo, asks nothing. */
export const canvasDots = dotsCache<HTMLImageElement>({
  render: (document, printer) => usePrinterStore.getState().renderElements(document, printer),
  decode: decodePng,
});

/**
 * The element's printed picture, or null while there is none (no host, the first answer
 * not in yet, or the host could not draw it): the canvas then draws its own. The previous
 * picture stays until the new one is ready, and only the newest answer counts.
 */
export function useElementDots(typed: LabelElement): PrintedPicture<HTMLImageElement> | null {
  // Date fields as they would print now; prompts and columns as their names.
  const element = useMemo(() => withFieldsShown([typed], new Date())[0], [typed]);
  const size = useDesignerStore((s) => s.labelSize) as LabelSize;
  // Another printer (or resolution) draws every element again: the same batched calls as a new label.
  const printer = useDrawingPrinter();
  const hold = useHeldPointer();
  const key = useMemo(() => dotsKey(element, size, printer), [element, size, printer]);
  const [picture, setPicture] = useState<PrintedPicture<HTMLImageElement> | null>(null);
  const shown = useRef<PrintedPicture<HTMLImageElement> | null>(null);
  const runner = useRef<LatestOnly<PrintedPicture<HTMLImageElement> | null> | null>(null);

  useEffect(() => {
    let cancelPending: (() => void) | null = null;
    const r = latestOnly<PrintedPicture<HTMLImageElement> | null>((p) => {
      const next = p ?? null;
      const show = () => {
        shown.current = next;
        setPicture(next);
      };
      cancelPending?.();
      cancelPending = null;
      if (hold?.isHeld() && (shown.current === null) !== (next === null)) {
        cancelPending = hold.afterRelease(show);
      } else {
        show();
      }
    });
    runner.current = r;
    return () => {
      r.dispose();
      cancelPending?.();
      runner.current = null;
    };
  }, [hold]);

  const ask = useEffectEvent(() => runner.current?.run(() => canvasDots.picture(element, size, printer)));
  // Another hold means another runner, which is asked at once.
  useEffect(() => ask(), [key, hold]);

  return picture;
}
