import { type RefObject, useEffect, useLayoutEffect, useRef } from "react";
import { useDesignerStore } from "../designerStore";
import { pxPerMm } from "../units";

/** One notch of the wheel zooms by this factor. */
export const WHEEL_ZOOM_FACTOR = 1.1;

interface Anchor {
  /** the label point under the pointer, in mm */
  xMm: number;
  yMm: number;
  clientX: number;
  clientY: number;
}

/**
 * Ctrl + wheel over the workspace zooms about the pointer: the point of the label under
 * it stays under it, the workspace scrolling as needed.
 */
export function useWheelZoom(scrollerRef: RefObject<HTMLElement | null>, pageRef: RefObject<HTMLElement | null>, zoom: number): void {
  const anchor = useRef<Anchor | null>(null);

  useEffect(() => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    const onWheel = (e: WheelEvent) => {
      if (!(e.ctrlKey || e.metaKey) || e.deltaY === 0) return;
      e.preventDefault();
      const page = pageRef.current;
      const state = useDesignerStore.getState();
      if (page) {
        const rect = page.getBoundingClientRect();
        const p = pxPerMm(state.zoom);
        anchor.current = { xMm: (e.clientX - rect.left) / p, yMm: (e.clientY - rect.top) / p, clientX: e.clientX, clientY: e.clientY };
      }
      state.setZoom(e.deltaY < 0 ? state.zoom * WHEEL_ZOOM_FACTOR : state.zoom / WHEEL_ZOOM_FACTOR);
    };
    scroller.addEventListener("wheel", onWheel, { passive: false });
    return () => scroller.removeEventListener("wheel", onWheel);
  }, [scrollerRef, pageRef]);

  useLayoutEffect(() => {
    const at = anchor.current;
    anchor.current = null;
    const scroller = scrollerRef.current;
    const page = pageRef.current;
    if (!at || !scroller || !page) return;
    const rect = page.getBoundingClientRect();
    const p = pxPerMm(zoom);
    scroller.scrollLeft += rect.left + at.xMm * p - at.clientX;
    scroller.scrollTop += rect.top + at.yMm * p - at.clientY;
  }, [zoom, scrollerRef, pageRef]);
}
