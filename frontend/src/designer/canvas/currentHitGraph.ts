import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { Stage as KonvaStage } from "konva/lib/Stage";
import { type RefObject, useEffect } from "react";

/** Konva begins a gesture on any of these; a page may send mouse events without pointer ones. */
export const PRESSES = ["pointerdown", "mousedown", "touchstart"] as const;

/**
 * Konva draws a changed layer on the next frame, its hit graph with it. A press before that
 * frame (just after an element's printed dots replaced its drawing) would meet the old hit
 * graph, whose shapes are gone, and Konva's search for the nearest shape could then take an
 * element far from the pointer. So a layer with a draw pending draws its hit graph first.
 */
export function useCurrentHitGraph(stage: RefObject<KonvaStage | null>, layers: RefObject<KonvaLayer | null>[]): void {
  useEffect(() => {
    const container = stage.current?.container();
    if (!container) return;
    const redraw = () => {
      for (const ref of layers) {
        const layer = ref.current;
        // Konva keeps no public flag for a pending draw; without the field, draw anyway.
        if (layer && (layer as unknown as { _waitingForDraw?: boolean })._waitingForDraw !== false) layer.drawHit();
      }
    };
    // Capturing, so it runs before the stage's own listeners look for the target.
    for (const type of PRESSES) container.addEventListener(type, redraw, true);
    return () => {
      for (const type of PRESSES) container.removeEventListener(type, redraw, true);
    };
    // The refs are stable; the stage is there from the first render on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
