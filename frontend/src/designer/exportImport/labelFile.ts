import type { LabelElement, LabelSize } from "../../labels/types";

// The label JSON file the designer writes and reads, and the library's saved-label file names.

export const FALLBACK_LABEL_NAME = "Custom Label";
export const PARSE_ERROR_TEXT = "Could not parse JSON file.";
export const SCHEMA_ERROR_TEXT = "Invalid label JSON schema.";
/** Name given to an imported size that carries no usable name of its own. */
export const UNNAMED_SIZE_NAME = "Custom";

export function importedToastText(name: string): string {
  return `Imported "${name}"!`;
}

/** "label-{width}x{height}mm.json", numbers in their shortest form. */
export function labelFileName(size: Pick<LabelSize, "width" | "height">): string {
  return `label-${String(size.width)}x${String(size.height)}mm.json`;
}

/** The exported label's name: the save dialog's name field, trimmed, or "Custom Label". */
export function exportLabelName(saveNameField: string): string {
  return saveNameField.trim() || FALLBACK_LABEL_NAME;
}

/** The file's text: keys name, size, elements, exportedAt in that order, two-space indentation. */
export function labelFileText(name: string, size: LabelSize, elements: LabelElement[], now: Date = new Date()): string {
  const file = {
    name,
    size: { name: size.name, width: size.width, height: size.height },
    elements,
    exportedAt: now.toISOString(),
  };
  return JSON.stringify(file, null, 2);
}

export type LabelImport =
  | { ok: true; name: string; size: LabelSize; elements: LabelElement[] }
  | { ok: false; message: string };

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const isPositive = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v) && v > 0;

/**
 * Reads a label file (or a saved-label file from the library). A file needs a size with a
 * positive width and height and an elements list; entries of the list that are not objects
 * cannot be elements and are left out.
 */
export function readLabelFile(text: string): LabelImport {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { ok: false, message: PARSE_ERROR_TEXT };
  }
  if (!isObject(parsed) || !Array.isArray(parsed.elements)) return { ok: false, message: SCHEMA_ERROR_TEXT };
  const size = parsed.size;
  if (!isObject(size) || !isPositive(size.width) || !isPositive(size.height)) {
    return { ok: false, message: SCHEMA_ERROR_TEXT };
  }
  const name = typeof parsed.name === "string" && parsed.name !== "" ? parsed.name : FALLBACK_LABEL_NAME;
  return {
    ok: true,
    name,
    size: {
      name: typeof size.name === "string" ? size.name : UNNAMED_SIZE_NAME,
      width: size.width,
      height: size.height,
    },
    elements: parsed.elements.filter(isObject) as unknown as LabelElement[],
  };
}

/** A saved label's file name: its name in lower case, white-space runs as "-", then "-label.json". */
export function savedLabelFileName(name: string): string {
  return `${name.toLowerCase().replace(/\s+/g, "-")}-label.json`;
}
