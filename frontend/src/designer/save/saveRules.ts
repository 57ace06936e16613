import type { LabelElement, LabelSize } from "../../labels/types";
import type { NewSavedLabel } from "../../stores/savedLabel";

export const SAVE_CATEGORIES: readonly { value: string; text: string }[] = [
  { value: "retail", text: "Retail & Pricing" },
  { value: "shipping", text: "Shipping & Logistics" },
  { value: "inventory", text: "Warehouse & Assets" },
  { value: "food", text: "Food & Deli" },
  { value: "medical", text: "Medical & Lab" },
  { value: "office", text: "Office & Badges" },
  { value: "other", text: "Other" },
];

export interface SaveFields {
  name: string;
  category: string;
  description: string;
}

/** "Custom {first} Label", first being the size name up to its first space. */
export function defaultSaveName(sizeName: string): string {
  const space = sizeName.indexOf(" ");
  return `Custom ${space < 0 ? sizeName : sizeName.slice(0, space)} Label`;
}

export function freshSaveFields(size: LabelSize): SaveFields {
  return { name: defaultSaveName(size.name), category: "retail", description: "" };
}

export function dimensionsLine(size: LabelSize, count: number): string {
  return `Dimensions: ${String(size.width)} × ${String(size.height)} mm • ${count} element(s)`;
}

/** What goes to the library: trimmed texts, no description when empty, no id (always a new entry). */
export function savedLabelFrom(fields: SaveFields, size: LabelSize, elements: LabelElement[]): NewSavedLabel {
  const description = fields.description.trim();
  return {
    name: fields.name.trim(),
    category: fields.category,
    ...(description ? { description } : {}),
    size: { ...size },
    elements: structuredClone(elements),
  };
}

export function savedToastText(name: string): string {
  return `Saved "${name}" to Library!`;
}
