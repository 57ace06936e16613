import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { Node as KonvaNode } from "konva/lib/Node";
import type { Transformer as KonvaTransformer } from "konva/lib/shapes/Transformer";
import { type DesignerState, selectedIdsOf, snapTo } from "../designerStore";
import { showGuides } from "../guides/guideLayer";
import { type Rect, snapToGuides } from "../guides/snapGuides";
import { groupFrameOf } from "./groupFrame";
import { storedExtent } from "./groupLayout";
import { pxPerMm, round1 } from "../units";

/** How near, in screen pixels, an edge comes before the drag catches on it. */
export const GUIDE_CATCH_PX = 5;
/** The label's margins the guides offer, as the align buttons use them. */
export const MARGIN_MM = 2;

export interface GroupDragParts {
  store: () => DesignerState;
  home: () => KonvaLayer | null;
  overlay: () => KonvaLayer | null;
  transformer: () => KonvaTransformer | null;
}

interface Dragging {
  node: KonvaNode;
  moving: KonvaNode[];
  starts: Map<KonvaNode, { x: number; y: number }>;
  homes: Map<KonvaNode, number>;
  box: Rect;
  others: Rect[];
  caught: { x: boolean; y: boolean };
  p: number;
  frameStart: { x: number; y: number } | null;
}

const union = (rects: Rect[]): Rect => {
  const x0 = Math.min(...rects.map((r) => r.x));
  const y0 = Math.min(...rects.map((r) => r.y));
  const x1 = Math.max(...rects.map((r) => r.x + r.w));
  const y1 = Math.max(...rects.map((r) => r.y + r.h));
  return { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
};

/**
 * Dragging one element, or every selected one when it is among them. What moves is put on
 * the overlay layer for the drag, so the rest is drawn once, not on every pointer move; the
 * nearest guide catches the moving block, and on release the move is stored as one step.
 */
export function createGroupDrag(parts: GroupDragParts) {
  let drag: Dragging | null = null;

  // Extents from the stored fields, as alignment takes them: measuring 1 000 drawn nodes
  // would hold up the first frame of the drag.
  const rectsOf = (state: DesignerState, ids: ReadonlySet<string>, inside: boolean, p: number): Rect[] =>
    state.elements
      .filter((e) => ids.has(e?.id) === inside && typeof e === "object" && e !== null)
      .map((e) => {
        const r = storedExtent(e);
        return { x: r.x * p, y: r.y * p, w: r.w * p, h: r.h * p };
      });

  return {
    start(node: KonvaNode): void {
      if (drag) return;
      const state = parts.store();
      const home = parts.home();
      const overlay = parts.overlay();
      if (!home || !overlay) return;
      const selected = new Set(selectedIdsOf(state));
      const group = selected.has(node.id()) && selected.size > 1;
      const all = home.getChildren((n) => n.hasName("element"));
      const moving = group ? [node, ...all.filter((n) => n !== node && selected.has(n.id()))] : [node];
      const movingIds = new Set(moving.map((n) => n.id()));
      const p = pxPerMm(state.zoom);
      drag = {
        node,
        moving,
        starts: new Map(moving.map((n) => [n, n.position()])),
        homes: new Map(moving.map((n) => [n, n.zIndex()])),
        box: union(rectsOf(state, movingIds, true, p)),
        others: rectsOf(state, movingIds, false, p),
        caught: { x: false, y: false },
        p,
        frameStart: group ? (groupFrameOf(overlay)?.position() ?? null) : null,
      };
      for (const n of moving) if (n.getLayer() !== overlay) n.moveTo(overlay);
      parts.transformer()?.moveToTop();
      home.batchDraw();
    },

    move(node: KonvaNode, free: boolean): void {
      if (!drag || drag.node !== node) return;
      const start = drag.starts.get(node)!;
      let dx = node.x() - start.x;
      let dy = node.y() - start.y;
      const overlay = parts.overlay();
      if (!free) {
        const { labelSize } = parts.store();
        const moved = { ...drag.box, x: drag.box.x + dx, y: drag.box.y + dy };
        const snap = snapToGuides({
          moving: moved,
          others: drag.others,
          page: { w: labelSize.width * drag.p, h: labelSize.height * drag.p },
          margin: MARGIN_MM * drag.p,
          threshold: GUIDE_CATCH_PX,
        });
        dx += snap.dx;
        dy += snap.dy;
        drag.caught = { x: snap.dx !== 0 || snap.guides.some((g) => g.axis === "x"), y: snap.dy !== 0 || snap.guides.some((g) => g.axis === "y") };
        if (overlay) showGuides(overlay, snap.guides);
      } else {
        drag.caught = { x: false, y: false };
        if (overlay) showGuides(overlay, []);
      }
      for (const n of drag.moving) {
        const s = drag.starts.get(n)!;
        n.position({ x: s.x + dx, y: s.y + dy });
      }
      if (drag.frameStart) groupFrameOf(overlay)?.position({ x: drag.frameStart.x + dx, y: drag.frameStart.y + dy });
    },

    /** Ends the drag: puts the nodes back and stores the move (grid-snapped where no guide caught it, unless free). */
    end(node: KonvaNode, free: boolean): void {
      if (!drag || drag.node !== node) return;
      const d = drag;
      drag = null;
      const home = parts.home();
      const overlay = parts.overlay();
      if (overlay) showGuides(overlay, []);
      const start = d.starts.get(node)!;
      const state = parts.store();
      const el = state.elements.find((e) => e?.id === node.id());
      const ex = typeof el?.x === "number" ? el.x : 0;
      const ey = typeof el?.y === "number" ? el.y : 0;
      let dx = round1((node.x() - start.x) / d.p);
      let dy = round1((node.y() - start.y) / d.p);
      if (state.snapToGrid && !free) {
        if (!d.caught.x) dx = round1(snapTo(ex + dx, state.gridSize) - ex);
        if (!d.caught.y) dy = round1(snapTo(ey + dy, state.gridSize) - ey);
      }
      if (home) {
        const order = [...d.moving].sort((a, b) => d.homes.get(a)! - d.homes.get(b)!);
        for (const n of order) {
          n.moveTo(home);
          n.zIndex(Math.min(d.homes.get(n)!, home.children.length - 1));
        }
      }
      const ids = d.moving.map((n) => n.id());
      if (d.moving.length > 1) {
        state.moveSelection(dx, dy);
      } else {
        state.updateElement(ids[0], { x: round1(ex + dx), y: round1(ey + dy) });
      }
      // Back to exactly what the store holds (a refused or rounded move leaves no trace).
      const p = d.p;
      const now = parts.store().elements;
      for (const n of d.moving) {
        const stored = now.find((e) => e?.id === n.id());
        if (stored && typeof stored.x === "number" && typeof stored.y === "number") n.position({ x: stored.x * p, y: stored.y * p });
      }
      parts.transformer()?.forceUpdate();
      home?.batchDraw();
      overlay?.batchDraw();
    },
  };
}
