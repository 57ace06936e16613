import type { Rect } from "../guides/snapGuides";

/** The rectangle between two corners, whichever way it was dragged. */
export function bandRect(a: { x: number; y: number }, b: { x: number; y: number }): Rect {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(a.x - b.x), h: Math.abs(a.y - b.y) };
}

/** Whether two rectangles touch: overlap or share an edge. */
export function touches(a: Rect, b: Rect): boolean {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

/** The ids whose rectangles the band touches, in the order given. */
export function touchedBy(band: Rect, items: readonly { id: string; rect: Rect }[]): string[] {
  return items.filter((i) => touches(band, i.rect)).map((i) => i.id);
}

/** The selection after a band: the ids it touched, or with a modifier those added to what was selected. */
export function afterBand(current: readonly string[], touched: readonly string[], adding: boolean): string[] {
  if (!adding) return [...touched];
  return [...current, ...touched.filter((id) => !current.includes(id))];
}
