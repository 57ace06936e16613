import Konva from "konva";
import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { Stage as KonvaStage } from "konva/lib/Stage";
import { type DesignerState, selectedIdsOf } from "../designerStore";
import { afterBand, bandRect, touchedBy } from "./bandSelect";

const BAND_COLOUR = "#7C3AED";
/** A press that moves less than this is a click on the empty page, not a band. */
const BAND_MIN_PX = 3;

export interface BandParts {
  store: () => DesignerState;
  overlay: () => KonvaLayer | null;
}

/** A box dragged on the empty page selects every element it touches; drawn on the overlay layer only. */
export function createBandSelect(parts: BandParts) {
  return {
    start(stage: KonvaStage, evt: PointerEvent, adding: boolean): void {
      const overlay = parts.overlay();
      if (!overlay) return;
      const toPage = (e: PointerEvent) => {
        const box = stage.container().getBoundingClientRect();
        return { x: e.clientX - box.left - stage.x(), y: e.clientY - box.top - stage.y() };
      };
      const from = toPage(evt);
      const before = selectedIdsOf(parts.store());
      const rect = new Konva.Rect({
        name: "selection-band",
        stroke: BAND_COLOUR,
        strokeWidth: 1,
        dash: [4, 2],
        fill: "rgba(124, 58, 237, 0.08)",
        listening: false,
        visible: false,
      });
      overlay.add(rect);
      const onMove = (e: PointerEvent) => {
        const r = bandRect(from, toPage(e));
        rect.setAttrs({ x: r.x, y: r.y, width: r.w, height: r.h, visible: r.w >= BAND_MIN_PX || r.h >= BAND_MIN_PX });
        overlay.batchDraw();
      };
      const onUp = (e: PointerEvent) => {
        window.removeEventListener("pointermove", onMove);
        window.removeEventListener("pointerup", onUp);
        rect.destroy();
        overlay.batchDraw();
        const r = bandRect(from, toPage(e));
        if (r.w < BAND_MIN_PX && r.h < BAND_MIN_PX) return;
        const items = stage
          .find((n: Konva.Node) => n.hasName("element"))
          .map((n) => {
            const c = n.getClientRect({ relativeTo: stage, skipShadow: true });
            return { id: n.id(), rect: { x: c.x, y: c.y, w: c.width, h: c.height } };
          });
        parts.store().selectElements(afterBand(before, touchedBy(r, items), adding));
      };
      window.addEventListener("pointermove", onMove);
      window.addEventListener("pointerup", onUp);
    },
  };
}
