import type { LabelTemplate } from "../../templates/catalogue";

export const TEMPLATE_CATEGORIES = [
  { value: "all", text: "All Templates" },
  { value: "retail", text: "Retail & Pricing" },
  { value: "shipping", text: "Shipping & Logistics" },
  { value: "inventory", text: "Warehouse & Asset" },
  { value: "food", text: "Food & Deli" },
  { value: "medical", text: "Medical & Lab" },
  { value: "office", text: "Badges & Office" },
  { value: "warning", text: "Warning & Handling" },
] as const;

export type TemplateCategory = (typeof TEMPLATE_CATEGORIES)[number]["value"];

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
