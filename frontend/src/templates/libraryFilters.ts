import type { LabelElement, LabelSize } from "../labels/types";
import type { SavedLabel } from "../stores/savedLabel";
import type { LabelTemplate } from "./catalogue";

export type CategoryFilter = "all" | LabelTemplate["category"];

const CATEGORY_NAMES: readonly { value: LabelTemplate["category"]; text: string }[] = [
  { value: "retail", text: "Retail & Pricing" },
  { value: "shipping", text: "Shipping & Logistics" },
  { value: "inventory", text: "Warehouse & Asset" },
  { value: "food", text: "Food & Deli" },
  { value: "medical", text: "Medical & Lab" },
  { value: "office", text: "Badges & Office" },
  { value: "warning", text: "Warning & Handling" },
];

/** The category pills, led by "all" under the page's own name for it. */
export function categoryPills(allText: string): readonly { value: CategoryFilter; text: string }[] {
  return [{ value: "all", text: allText }, ...CATEGORY_NAMES];
}

export const CATEGORY_PILLS = categoryPills("All Presets");

/** The search text as matched: trimmed, lower case; empty matches everything. */
export function searchQuery(search: string): string {
  return search.trim().toLowerCase();
}

function matches(query: string, ...texts: (string | undefined)[]): boolean {
  return query === "" || texts.some((t) => typeof t === "string" && t.toLowerCase().includes(query));
}

export function filterTemplates(templates: readonly LabelTemplate[], category: CategoryFilter, search: string): LabelTemplate[] {
  const query = searchQuery(search);
  return templates.filter(
    (t) => (category === "all" || t.category === category) && matches(query, t.name, t.description, t.size.name),
  );
}

/** A saved label as the page can draw it; anything else found in the library is left out. */
export interface ShownLabel {
  label: SavedLabel;
  name: string;
  description?: string;
  size: LabelSize;
  elements: LabelElement[];
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const isPositive = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v) && v > 0;

/**
 * The library's entries that can be shown: an id, a size with a positive width and height and
 * an element list. Entries stored by older versions, edited by hand or restored from a foreign
 * backup may lack them; they are skipped, and texts of the wrong type get fallbacks.
 */
export function showableLabels(list: readonly unknown[]): ShownLabel[] {
  const out: ShownLabel[] = [];
  for (const entry of list) {
    if (!isObject(entry) || typeof entry.id !== "string" || entry.id === "") continue;
    const size = entry.size;
    if (!isObject(size) || !isPositive(size.width) || !isPositive(size.height) || !Array.isArray(entry.elements)) continue;
    out.push({
      label: entry as unknown as SavedLabel,
      name: typeof entry.name === "string" ? entry.name : "Untitled label",
      description: typeof entry.description === "string" && entry.description !== "" ? entry.description : undefined,
      size: { name: typeof size.name === "string" ? size.name : "Custom", width: size.width, height: size.height },
      elements: entry.elements.filter(isObject) as unknown as LabelElement[],
    });
  }
  return out;
}

export function filterSavedLabels(labels: readonly ShownLabel[], search: string): ShownLabel[] {
  const query = searchQuery(search);
  return labels.filter((l) => matches(query, l.name, l.description, l.size.name));
}

/** The first word of a size name: "58×40mm", "101.6×152.4mm", "Custom". */
/** A card's size badge: the label's own size, "100×150mm", whatever its size is named. */
export function sizeBadgeOf(size: { name: string; width: number; height: number }): string {
  const ok = (v: unknown) => typeof v === "number" && Number.isFinite(v) && v > 0;
  return ok(size.width) && ok(size.height) ? `${String(size.width)}×${String(size.height)}mm` : sizeBadge(size.name);
}

export function sizeBadge(sizeName: string): string {
  const space = sizeName.indexOf(" ");
  return space < 0 ? sizeName : sizeName.slice(0, space);
}
