import type { LabelDocument } from "../../labels/types";
import type { PrintBatch, PrintJobRecord } from "../../stores/jobHistoryStore";
import { isPlainObject } from "../../stores/storage";

/**
 * One history entry as the page can draw it. Entries restored from elsewhere, stored by
 * older versions or edited by hand may hold anything: what has the wrong type is shown
 * as best it can be or left blank, and an entry that is no object at all is not shown.
 */
export interface ShownJob {
  /** The stored entry itself, for deleting it. */
  entry: PrintJobRecord;
  /** The stored id when it is text. */
  id: string | undefined;
  key: string;
  title: string;
  printerName: string;
  timestamp: string;
  copies: number;
  sizeText: string;
  status: "success" | "failed";
  errorMessage: string | undefined;
  /** Only a document (and run of rows) that can be printed again as it is. */
  document: LabelDocument | undefined;
  batch: PrintBatch | undefined;
  /** The values a single label's asked fields were printed with. */
  values?: Record<string, string>;
  /** Labels a run cancelled or stopped part-way had sent. */
  labelsSent: number | undefined;
}

function text(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return undefined;
}

const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

export function sizeText(size: unknown): string {
  if (!isPlainObject(size)) return "";
  if (typeof size.name === "string" && size.name !== "") return size.name;
  if (isNumber(size.width) && isNumber(size.height)) return `${size.width}×${size.height}mm`;
  return "";
}

function printableDocument(value: unknown): LabelDocument | undefined {
  if (!isPlainObject(value) || !Array.isArray(value.elements) || !isPlainObject(value.size)) return undefined;
  const { width, height } = value.size;
  return isNumber(width) && isNumber(height) ? (value as unknown as LabelDocument) : undefined;
}

function printableBatch(value: unknown): PrintBatch | undefined {
  if (!isPlainObject(value) || !Array.isArray(value.rows) || !value.rows.every(isPlainObject)) return undefined;
  return value as unknown as PrintBatch;
}

/** Copies as a positive whole number; 1 when missing or not one (as a reprint sends them). */
export function copiesOf(value: unknown): number {
  return Number.isInteger(value) && (value as number) >= 1 ? (value as number) : 1;
}

export function shownJob(entry: unknown, index: number): ShownJob | null {
  if (!isPlainObject(entry)) return null;
  const id = typeof entry.id === "string" && entry.id !== "" ? entry.id : undefined;
  const document = printableDocument(entry.document);
  // A run of rows that cannot be read is not reprinted as one label.
  const batch = entry.batch === undefined ? undefined : printableBatch(entry.batch);
  const reprintable = document !== undefined && (entry.batch === undefined || batch !== undefined);
  return {
    entry: entry as unknown as PrintJobRecord,
    id,
    // Ids are not unique in every stored history; the position keeps keys apart.
    key: `${index}:${id ?? ""}`,
    title: text(entry.title) ?? "",
    printerName: text(entry.printerName) ?? "",
    timestamp: text(entry.timestamp) ?? "",
    copies: copiesOf(entry.copies),
    sizeText: sizeText(entry.size),
    status: entry.status === "success" ? "success" : "failed",
    errorMessage: text(entry.errorMessage) || undefined,
    document: reprintable ? document : undefined,
    batch: reprintable ? batch : undefined,
    values: isPlainObject(entry.values) ? (entry.values as Record<string, string>) : undefined,
    labelsSent: Number.isInteger(entry.labelsSent) && (entry.labelsSent as number) >= 0 ? (entry.labelsSent as number) : undefined,
  };
}

export function shownJobs(entries: readonly unknown[]): ShownJob[] {
  const out: ShownJob[] = [];
  entries.forEach((entry, index) => {
    const shown = shownJob(entry, index);
    if (shown) out.push(shown);
  });
  return out;
}
