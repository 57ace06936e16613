import Konva from "konva";
import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { Node as KonvaNode } from "konva/lib/Node";

const SELECTION = "#7C3AED";
const NAME = "group-frame";

// The frame around several selected elements. Konva's Transformer would drag all of its
// nodes itself, which the group drag does (with guides and one undo step), so several
// elements get this plain frame instead.

/** Draws the frame around `nodes` on `layer`, or removes it for fewer than two. */
export function showGroupFrame(layer: KonvaLayer, nodes: readonly KonvaNode[]): void {
  let frame = layer.findOne<Konva.Rect>(`.${NAME}`);
  if (nodes.length < 2) {
    if (frame) {
      frame.destroy();
      layer.batchDraw();
    }
    return;
  }
  const stage = layer.getStage();
  const rects = nodes.map((n) => n.getClientRect(stage ? { relativeTo: stage, skipShadow: true } : undefined));
  const x0 = Math.min(...rects.map((r) => r.x));
  const y0 = Math.min(...rects.map((r) => r.y));
  const x1 = Math.max(...rects.map((r) => r.x + r.width));
  const y1 = Math.max(...rects.map((r) => r.y + r.height));
  if (!frame) {
    frame = new Konva.Rect({ name: NAME, stroke: SELECTION, strokeWidth: 1, listening: false, perfectDrawEnabled: false });
    layer.add(frame);
  }
  frame.setAttrs({ x: x0, y: y0, width: x1 - x0, height: y1 - y0 });
  frame.moveToTop();
  layer.batchDraw();
}

/** The frame around several selected elements, if one is drawn on `layer`. */
export function groupFrameOf(layer: KonvaLayer | null): Konva.Rect | undefined {
  return layer?.findOne<Konva.Rect>(`.${NAME}`) ?? undefined;
}
