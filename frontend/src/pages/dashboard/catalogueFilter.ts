import type { LabelTemplate } from "../../templates/catalogue";

export const TEMPLATE_CATEGORIES = [
  { id: "all", label: "All Templates" },
  { id: "retail", label: "Retail & Pricing" },
  { id: "shipping", label: "Shipping & Logistics" },
  { id: "inventory", label: "Warehouse & Asset" },
  { id: "food", label: "Food & Deli" },
  { id: "medical", label: "Medical & Lab" },
  { id: "office", label: "Badges & Office" },
  { id: "warning", label: "Warning & Handling" },
] as const;

export type TemplateCategory = (typeof TEMPLATE_CATEGORIES)[number]["id"];

type Filterable = Pick<LabelTemplate, "category" | "name" | "description"> & { size: { name: string } };

/** Templates of the chosen category whose name, description or size name holds the search text. */
export function filterTemplates<T extends Filterable>(templates: readonly T[], category: string, search: string): T[] {
  const query = search.trim().toLowerCase();
  return templates.filter(
    (t) =>
      (category === "all" || t.category === category) &&
      (query === "" ||
        t.name.toLowerCase().includes(query) ||
        t.description.toLowerCase().includes(query) ||
        t.size.name.toLowerCase().includes(query)),
  );
}

/** A size name up to its first space: "58×40mm (Retail / Barcode)" -> "58×40mm". */
export function sizeCaption(sizeName: string): string {
  const space = sizeName.indexOf(" ");
  return space < 0 ? sizeName : sizeName.slice(0, space);
}
