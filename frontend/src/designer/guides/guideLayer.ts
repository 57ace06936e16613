import Konva from "konva";
import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { Guide } from "./snapGuides";

const GUIDE_COLOUR = "#ec4899";

/** Draws the guides met by a drag onto `layer` (replacing the last ones); an empty list clears them. */
export function showGuides(layer: KonvaLayer, guides: readonly Guide[]): void {
  let group = layer.findOne<Konva.Group>(".drag-guides");
  if (!group) {
    group = new Konva.Group({ name: "drag-guides", listening: false });
    layer.add(group);
  }
  group.destroyChildren();
  for (const g of guides) {
    const points = g.axis === "x" ? [g.at, g.from, g.at, g.to] : [g.from, g.at, g.to, g.at];
    group.add(
      new Konva.Line({ name: `guide guide-${g.axis}`, points, stroke: GUIDE_COLOUR, strokeWidth: 1, dash: [4, 3], listening: false }),
    );
  }
  group.moveToTop();
  layer.batchDraw();
}
