import { useEffect, useMemo, useRef, useState } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDesignerStore } from "../designerStore";
import { type LatestOnly, latestOnly } from "../preview/latestOnly";
import { type PrintedPicture, dotsCache, dotsKey } from "./printedDots";

/** The PNG's white made clear, so that elements drawn over each other show through as on paper. */
async function decodePng(png: string): Promise<HTMLCanvasElement> {
  const img = new Image();
  img.src = `data:image/png;base64,${png}`;
  await img.decode();
  const canvas = document.createElement("canvas");
  canvas.width = img.naturalWidth;
  canvas.height = img.naturalHeight;
  const ctx = canvas.getContext("2d");
  if (!ctx) return canvas;
  ctx.drawImage(img, 0, 0);
  const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height);
  const d = pixels.data;
  for (let i = 0; i < d.length; i += 4) {
    const ink = d[i] < 128;
    d[i] = d[i + 1] = d[i + 2] = 0;
    d[i + 3] = ink ? 255 : 0;
  }
  ctx.putImageData(pixels, 0, 0);
  return canvas;
}

/** One cache for the canvas: the same element anywhere, or again after an undo, asks nothing. */
export const canvasDots = dotsCache<HTMLCanvasElement>({
  render: (document) => usePrinterStore.getState().renderElements(document),
  decode: decodePng,
});

/**
 * The element's printed picture, or null while there is none (no host, the first answer
 * not in yet, or the host could not draw it): the canvas then draws its own. The previous
 * picture stays until the new one is ready, and only the newest answer counts.
 */
export function useElementDots(element: LabelElement): PrintedPicture<HTMLCanvasElement> | null {
  const size = useDesignerStore((s) => s.labelSize) as LabelSize;
  const key = useMemo(() => dotsKey(element, size), [element, size]);
  const [picture, setPicture] = useState<PrintedPicture<HTMLCanvasElement> | null>(null);
  const runner = useRef<LatestOnly<PrintedPicture<HTMLCanvasElement> | null> | null>(null);
  const latest = useRef({ element, size });
  latest.current = { element, size };

  useEffect(() => {
    const r = latestOnly<PrintedPicture<HTMLCanvasElement> | null>((p) => setPicture(p ?? null));
    runner.current = r;
    return () => {
      r.dispose();
      runner.current = null;
    };
  }, []);

  useEffect(() => {
    const { element: el, size: s } = latest.current;
    runner.current?.run(() => canvasDots.picture(el, s));
  }, [key]);

  return picture;
}
