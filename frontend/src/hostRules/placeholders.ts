// Placeholders in the contents of text, barcode and QR code elements, read as the
// host reads them for a run of labels: "{{Column Name}}" (spaces around the name
// ignored), "{{#}}" the serial number, "{{{{" and "}}}}" literal braces; an
// opening "{{" that is never closed is plain text.

import { type DateField, dateFieldText, parseDateField } from "./dateFields";
import type { LabelElement } from "../labels/types";

export type Segment =
  | { kind: "text"; text: string }
  | { kind: "column"; name: string }
  | { kind: "serial" }
  | { kind: "date"; name: string; field: DateField }
  | { kind: "prompt"; name: string };

export interface SerialNumbering {
  start: number;
  step: number;
  width: number;
}

export const DEFAULT_SERIAL: SerialNumbering = { start: 1, step: 1, width: 0 };

/** Spaces and tabs around a column or placeholder name do not count. */
export const trimName = (name: string) => name.replace(/^[ \t]+|[ \t]+$/g, "");

export function parsePlaceholders(content: string): Segment[] {
  const segments: Segment[] = [];
  let text = "";
  const flush = () => {
    if (text) segments.push({ kind: "text", text });
    text = "";
  };
  let i = 0;
  while (i < content.length) {
    if (content.startsWith("{{{{", i) || content.startsWith("}}}}", i)) {
      text += content.slice(i, i + 2);
      i += 4;
      continue;
    }
    if (content.startsWith("{{", i)) {
      const close = content.indexOf("}}", i + 2);
      if (close < 0) {
        text += content.slice(i);
        break;
      }
      flush();
      const name = trimName(content.slice(i + 2, close));
      const field = parseDateField(name);
      segments.push(
        name === "#"
          ? { kind: "serial" }
          : name.startsWith("?")
            ? { kind: "prompt", name: trimName(name.slice(1)) }
            : field
              ? { kind: "date", name, field }
              : { kind: "column", name },
      );
      i = close + 2;
      continue;
    }
    text += content[i];
    i += 1;
  }
  flush();
  return segments;
}

const hasContent = (e: LabelElement): e is Extract<LabelElement, { content: string }> =>
  e.type === "text" || e.type === "barcode" || e.type === "qrcode";

/** Every column name the elements ask for, once each, in order of appearance. */
export function placeholderNames(elements: LabelElement[]): string[] {
  const names: string[] = [];
  for (const e of elements) {
    if (!hasContent(e)) continue;
    for (const s of parsePlaceholders(e.content)) {
      if (s.kind === "column" && !names.includes(s.name)) names.push(s.name);
    }
  }
  return names;
}

/** The names no column provides, written as they stand in the label: "{{Price}}". */
export function unmatchedPlaceholders(elements: LabelElement[], columns: string[]): string[] {
  const known = new Set(columns.map(trimName));
  return placeholderNames(elements)
    .filter((n) => !known.has(n))
    .map((n) => `{{${n}}}`);
}

/** The "{{?Name}}" fields, once each, in order of appearance. */
export function promptNames(elements: LabelElement[]): string[] {
  const names: string[] = [];
  for (const e of elements) {
    if (!hasContent(e)) continue;
    for (const s of parsePlaceholders(e.content)) {
      if (s.kind === "prompt" && !names.includes(s.name)) names.push(s.name);
    }
  }
  return names;
}

/** What nothing fills when the label prints without data: columns and "{{#}}", as typed. */
export function unfilledFields(elements: LabelElement[]): string[] {
  const names: string[] = [];
  for (const e of elements) {
    if (!hasContent(e)) continue;
    for (const s of parsePlaceholders(e.content)) {
      const typed = s.kind === "column" ? `{{${s.name}}}` : s.kind === "serial" ? "{{#}}" : null;
      if (typed && !names.includes(typed)) names.push(typed);
    }
  }
  return names;
}

/**
 * The content as the canvas and the preview show it: the date and time fields
 * with `now`, the values given for prompts, everything else as typed.
 */
export function showFields(content: string, now: Date, values: Record<string, string> = {}): string {
  if (!content.includes("{{")) return content;
  let out = "";
  let i = 0;
  while (i < content.length) {
    if (content.startsWith("{{{{", i) || content.startsWith("}}}}", i)) {
      out += content.slice(i, i + 4);
      i += 4;
      continue;
    }
    const close = content.startsWith("{{", i) ? content.indexOf("}}", i + 2) : -1;
    if (close < 0) {
      out += content[i];
      i += 1;
      continue;
    }
    const name = trimName(content.slice(i + 2, close));
    const field = parseDateField(name);
    const value = name.startsWith("?") ? values[trimName(name.slice(1))] : undefined;
    out += field ? dateFieldText(field, now) : value ? value : content.slice(i, close + 2);
    i = close + 2;
  }
  return out;
}

/** The elements with their clock fields (and given prompt values) shown. */
export function withFieldsShown(elements: LabelElement[], now: Date, values: Record<string, string> = {}): LabelElement[] {
  return elements.map((e) => {
    if (!hasContent(e)) return e;
    const content = showFields(e.content, now, values);
    return content === e.content ? e : { ...e, content };
  });
}

/** Serial number of row `index` (from 0), zero-padded to the width; a minus sign counts. */
export function serialText(serial: SerialNumbering, index: number): string {
  const value = serial.start + index * serial.step;
  const digits = String(Math.abs(value));
  const sign = value < 0 ? "-" : "";
  return sign + digits.padStart(Math.max(0, serial.width - sign.length), "0");
}

/** The elements with one row filled in, as the host prints them for that row. */
export function fillRow(
  elements: LabelElement[],
  row: Record<string, string>,
  serial: SerialNumbering,
  index: number,
): LabelElement[] {
  const byName = new Map(Object.entries(row).map(([k, v]) => [trimName(k), v]));
  const number = serialText(serial, index);
  return elements.map((e) => {
    if (!hasContent(e)) return e;
    const content = parsePlaceholders(e.content)
      .map((s) => {
        if (s.kind === "text") return s.text;
        if (s.kind === "serial") return number;
        if (s.kind === "prompt") return `{{?${s.name}}}`;
        // A column of the same name wins over the clock, as on the host.
        if (s.kind === "date") return byName.get(s.name) ?? dateFieldText(s.field, new Date());
        return byName.get(s.name) ?? `{{${s.name}}}`;
      })
      .join("");
    return content === e.content ? e : { ...e, content };
  });
}

/** Copies of one row from its quantity cell: blank or 0 means 1; null when it is not a whole number. */
export function quantityOf(cell: string | undefined): number | null {
  const digits = trimName(cell ?? "");
  if (digits === "") return 1;
  if (!/^\d+$/.test(digits)) return null;
  const n = Number(digits);
  if (n > 4294967295) return null;
  return n === 0 ? 1 : n;
}

/** Labels one row of a run prints: its quantity (blank or 0: the copies), or the copies. */
export function labelsOfRow(row: Record<string, string>, quantityColumn: string | null, copies: number): number {
  if (!quantityColumn) return copies;
  const cell = trimName(String(row[quantityColumn] ?? ""));
  const n = /^\d+$/.test(cell) ? Number(cell) : 0;
  return n > 0 ? n : copies;
}

/** The prompts without a value, as the host names them. */
export function missingValues(prompts: string[], values: Record<string, string>): string | null {
  const missing = prompts.filter((p) => !values[p]);
  if (!missing.length) return null;
  return `No value given for ${missing.map((m) => `{{?${m}}}`).join(", ")}.`;
}
