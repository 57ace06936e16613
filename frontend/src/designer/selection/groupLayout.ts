import type { LabelElement } from "../../labels/types";
import { round1 } from "../units";

// Where elements go when several are aligned or spread out together. Extents come
// from the stored fields (the same rule as aligning one element to the label).

export type GroupAlign = "left" | "center-h" | "right" | "top" | "center-v" | "bottom";
export type Distribution = "horizontal" | "vertical";

interface Extent {
  x: number;
  y: number;
  w: number;
  h: number;
}

const num = (v: unknown, fallback: number) => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

export function storedExtent(el: LabelElement): Extent {
  const r = el as unknown as Record<string, unknown>;
  const w = "width" in r ? num(r.width, 0) : "size" in r ? num(r.size, 0) : 20;
  const h = "height" in r ? num(r.height, 0) : "size" in r ? num(r.size, 0) : 10;
  // A line is as thin as its stroke: a flat one has no height, an upright one no width.
  if (el.type === "line") return el.rotation === 90 ? { x: num(el.x, 0), y: num(el.y, 0), w: 0, h: w } : { x: num(el.x, 0), y: num(el.y, 0), w, h: 0 };
  return { x: num(el.x, 0), y: num(el.y, 0), w, h };
}

/** New positions, by id, of `group` aligned to the group's own bounds. */
export function alignedToEachOther(group: LabelElement[], mode: GroupAlign): Map<string, { x: number; y: number }> {
  const extents = group.map(storedExtent);
  const left = Math.min(...extents.map((e) => e.x));
  const right = Math.max(...extents.map((e) => e.x + e.w));
  const top = Math.min(...extents.map((e) => e.y));
  const bottom = Math.max(...extents.map((e) => e.y + e.h));
  const out = new Map<string, { x: number; y: number }>();
  group.forEach((el, i) => {
    const e = extents[i];
    let { x, y } = e;
    switch (mode) {
      case "left":
        x = left;
        break;
      case "center-h":
        x = (left + right) / 2 - e.w / 2;
        break;
      case "right":
        x = right - e.w;
        break;
      case "top":
        y = top;
        break;
      case "center-v":
        y = (top + bottom) / 2 - e.h / 2;
        break;
      case "bottom":
        y = bottom - e.h;
        break;
    }
    out.set(el.id, { x: round1(x), y: round1(y) });
  });
  return out;
}

/**
 * New positions, by id, with equal gaps between neighbours: the first and the last
 * (by position) stay, the others are spaced between them.
 */
export function distributed(group: LabelElement[], axis: Distribution): Map<string, { x: number; y: number }> {
  const items = group.map((el) => ({ el, e: storedExtent(el) }));
  const start = (i: (typeof items)[number]) => (axis === "horizontal" ? i.e.x : i.e.y);
  const size = (i: (typeof items)[number]) => (axis === "horizontal" ? i.e.w : i.e.h);
  items.sort((a, b) => start(a) - start(b));
  const out = new Map<string, { x: number; y: number }>();
  if (items.length < 3) return out;
  const first = items[0];
  const last = items[items.length - 1];
  const span = start(last) + size(last) - start(first);
  const filled = items.reduce((sum, i) => sum + size(i), 0);
  const gap = (span - filled) / (items.length - 1);
  let at = start(first);
  for (const item of items) {
    const pos = axis === "horizontal" ? { x: round1(at), y: item.e.y } : { x: item.e.x, y: round1(at) };
    out.set(item.el.id, pos);
    at += size(item) + gap;
  }
  return out;
}

/** The list with the chosen elements moved to the top (or bottom), keeping their order among themselves. */
export function restacked(elements: LabelElement[], ids: ReadonlySet<string>, to: "front" | "back"): LabelElement[] {
  const chosen = elements.filter((e) => ids.has(e?.id));
  const rest = elements.filter((e) => !ids.has(e?.id));
  return to === "front" ? [...rest, ...chosen] : [...chosen, ...rest];
}
