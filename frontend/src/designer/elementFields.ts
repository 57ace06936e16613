// Element records arrive from imports and stored labels with fields missing or
// of the wrong type; every renderer reads them through these so none throws.

/** A field read as a text: numbers and flags in their usual form, anything else empty. */
export function textField(v: unknown): string {
  if (typeof v === "string") return v;
  if (typeof v === "number" || typeof v === "boolean") return String(v);
  return "";
}

/** A field read as a finite number (numeric texts too), or the fallback. */
export function numberField(v: unknown, fallback: number): number {
  if (typeof v === "number") return Number.isFinite(v) ? v : fallback;
  if (typeof v === "string" && v.trim() !== "") {
    const n = Number(v);
    return Number.isFinite(n) ? n : fallback;
  }
  return fallback;
}

/** As numberField, with 0 counting as missing too. */
export function nonZeroField(v: unknown, fallback: number): number {
  const n = numberField(v, fallback);
  return n === 0 ? fallback : n;
}

/** A record's fields by name, whatever value arrived. */
export function fieldsOf(el: unknown): Record<string, unknown> {
  return typeof el === "object" && el !== null ? (el as Record<string, unknown>) : {};
}
