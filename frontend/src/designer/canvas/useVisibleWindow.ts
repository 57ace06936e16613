import { type RefObject, useLayoutEffect, useState } from "react";

/** The part of the page the drawing surface covers: offset and size in page px. */
export interface SurfaceWindow {
  left: number;
  top: number;
  width: number;
  height: number;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/**
 * The drawing surface is never larger than the visible workspace: a 1000 mm label at
 * 250 % would otherwise need canvases of 10 000 × 10 000 px per layer. The surface
 * covers the visible part of the page and follows the scroll position.
 */
export function useVisibleWindow(
  scroller: RefObject<HTMLElement | null>,
  page: RefObject<HTMLElement | null>,
  pageWidth: number,
  pageHeight: number,
): SurfaceWindow {
  const [view, setView] = useState<SurfaceWindow>({ left: 0, top: 0, width: pageWidth, height: pageHeight });

  useLayoutEffect(() => {
    const area = scroller.current;
    const pageEl = page.current;
    if (!area || !pageEl) return;
    let frame = 0;
    const measure = () => {
      frame = 0;
      const a = area.getBoundingClientRect();
      const pg = pageEl.getBoundingClientRect();
      // Before the first layout (or in a test DOM) the area has no size: cover the whole page.
      const areaW = a.width > 0 ? area.clientWidth : pageWidth;
      const areaH = a.height > 0 ? area.clientHeight : pageHeight;
      const width = Math.min(pageWidth, Math.ceil(areaW));
      const height = Math.min(pageHeight, Math.ceil(areaH));
      const left = clamp(Math.floor(a.left - pg.left), 0, pageWidth - width);
      const top = clamp(Math.floor(a.top - pg.top), 0, pageHeight - height);
      setView((v) =>
        v.left === left && v.top === top && v.width === width && v.height === height ? v : { left, top, width, height },
      );
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    measure();
    area.addEventListener("scroll", schedule, { passive: true });
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(schedule) : null;
    observer?.observe(area);
    return () => {
      area.removeEventListener("scroll", schedule);
      observer?.disconnect();
      if (frame) cancelAnimationFrame(frame);
    };
  }, [scroller, page, pageWidth, pageHeight]);

  return view;
}
