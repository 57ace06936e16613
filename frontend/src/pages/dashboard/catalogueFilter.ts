import { categoryPills } from "../../templates/libraryFilters";

export const TEMPLATE_CATEGORIES = categoryPills("All Templates");

/** A size name up to its first space: "58×40mm (Retail / Barcode)" -> "58×40mm". */
export function sizeCaption(sizeName: string): string {
  const space = sizeName.indexOf(" ");
  return space < 0 ? sizeName : sizeName.slice(0, space);
}
