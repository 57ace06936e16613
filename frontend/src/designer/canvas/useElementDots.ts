import { useEffect, useMemo, useRef, useState } from "react";
import { withFieldsShown } from "../../hostRules/placeholders";
import type { LabelElement, LabelSize } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDesignerStore } from "../designerStore";
import { type LatestOnly, latestOnly } from "../preview/latestOnly";
import { PRESSES } from "./currentHitGraph";
import { useDrawingPrinter } from "./drawingDpi";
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

// While a pointer is held (a drag, a handle pulled) no element changes between its stand-in and
// its printed drawing: that puts a new node in the old one's place and the gesture would lose it.
let pointerHeld = false;
const afterRelease = new Set<() => void>();
if (typeof document !== "undefined") {
  for (const type of PRESSES) document.addEventListener(type, () => (pointerHeld = true), true);
  // After the gesture's own handlers of this release (its drag or transform end) have run.
  const release = () =>
    setTimeout(() => {
      pointerHeld = false;
      const waiting = [...afterRelease];
      afterRelease.clear();
      for (const run of waiting) run();
    }, 0);
  for (const type of ["pointerup", "pointercancel", "mouseup", "touchend", "touchcancel"]) document.addEventListener(type, release, true);
}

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
  const key = useMemo(() => dotsKey(element, size, printer), [element, size, printer]);
  const [picture, setPicture] = useState<PrintedPicture<HTMLImageElement> | null>(null);
  const shown = useRef<PrintedPicture<HTMLImageElement> | null>(null);
  const runner = useRef<LatestOnly<PrintedPicture<HTMLImageElement> | null> | null>(null);
  const latest = useRef({ element, size, printer });
  latest.current = { element, size, printer };

  useEffect(() => {
    let pending: (() => void) | null = null;
    const r = latestOnly<PrintedPicture<HTMLImageElement> | null>((p) => {
      const next = p ?? null;
      const show = () => {
        shown.current = next;
        setPicture(next);
      };
      if (pending) afterRelease.delete(pending);
      pending = null;
      if (pointerHeld && (shown.current === null) !== (next === null)) {
        pending = show;
        afterRelease.add(show);
      } else {
        show();
      }
    });
    runner.current = r;
    return () => {
      r.dispose();
      if (pending) afterRelease.delete(pending);
      runner.current = null;
    };
  }, []);

  useEffect(() => {
    const { element: el, size: s, printer: pr } = latest.current;
    runner.current?.run(() => canvasDots.picture(el, s, pr));
  }, [key]);

  return picture;
}
