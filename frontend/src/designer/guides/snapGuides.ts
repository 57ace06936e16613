// Guides while dragging: where the moving rectangle's edges or centre meet another
// element's edges or centre, or the label's centre and margins, and how far to move
// it so that the nearest of them meet exactly. Works in any one unit (the canvas
// uses its pixels).

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** A guide line: vertical at x = `at` (axis "x") or horizontal at y = `at`, from `from` to `to` across. */
export interface Guide {
  axis: "x" | "y";
  at: number;
  from: number;
  to: number;
}

export interface SnapInput {
  moving: Rect;
  others: readonly Rect[];
  page: { w: number; h: number };
  /** inset of the label's margins from its edges */
  margin: number;
  /** how near an edge has to come to be caught */
  threshold: number;
}

export interface SnapResult {
  dx: number;
  dy: number;
  guides: Guide[];
}

interface Target {
  at: number;
  /** the span of the thing the line belongs to, across the axis */
  from: number;
  to: number;
}

const lines = (start: number, size: number) => [start, start + size / 2, start + size];
const SAME = 0.5;

function targets(axis: "x" | "y", input: SnapInput): Target[] {
  const { others, page, margin } = input;
  const across = axis === "x" ? page.h : page.w;
  const length = axis === "x" ? page.w : page.h;
  const out: Target[] = [margin, length / 2, length - margin].map((at) => ({ at, from: 0, to: across }));
  for (const r of others) {
    const [start, size, a0, a1] = axis === "x" ? [r.x, r.w, r.y, r.y + r.h] : [r.y, r.h, r.x, r.x + r.w];
    for (const at of lines(start, size)) out.push({ at, from: a0, to: a1 });
  }
  return out;
}

function nearest(own: number[], all: Target[], threshold: number): number | null {
  let best: number | null = null;
  for (const t of all) {
    for (const m of own) {
      const d = t.at - m;
      if (Math.abs(d) <= threshold && (best === null || Math.abs(d) < Math.abs(best))) best = d;
    }
  }
  return best;
}

/** The move that makes the nearest lines meet (0 on an axis where none is within the threshold), and the guides then met. */
export function snapToGuides(input: SnapInput): SnapResult {
  const { moving, threshold } = input;
  const tx = targets("x", input);
  const ty = targets("y", input);
  const dx = nearest(lines(moving.x, moving.w), tx, threshold) ?? 0;
  const dy = nearest(lines(moving.y, moving.h), ty, threshold) ?? 0;
  const placed = { x: moving.x + dx, y: moving.y + dy, w: moving.w, h: moving.h };
  return { dx, dy, guides: [...met("x", placed, tx), ...met("y", placed, ty)] };
}

function met(axis: "x" | "y", r: Rect, all: Target[]): Guide[] {
  const own = axis === "x" ? lines(r.x, r.w) : lines(r.y, r.h);
  const [a0, a1] = axis === "x" ? [r.y, r.y + r.h] : [r.x, r.x + r.w];
  const byLine = new Map<number, Guide>();
  for (const t of all) {
    if (!own.some((m) => Math.abs(t.at - m) < SAME)) continue;
    const g = byLine.get(t.at) ?? { axis, at: t.at, from: a0, to: a1 };
    g.from = Math.min(g.from, t.from, a0);
    g.to = Math.max(g.to, t.to, a1);
    byLine.set(t.at, g);
  }
  return [...byLine.values()];
}
