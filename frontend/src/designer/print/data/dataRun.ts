// The Data section's choices: which rows of the loaded CSV print, with which
// serial numbers and quantities, and what the run would send.

import { type SerialNumbering, fillRow, quantityOf, unmatchedPlaceholders } from "../../../hostRules/placeholders";
import type { LabelElement } from "../../../labels/types";
import type { PrintBatch } from "../../../stores/jobHistoryStore";
import type { CsvData } from "../../../hostRules/csv";

export interface DataRun {
  fileName: string;
  data: CsvData;
  serial: SerialNumbering;
  /** Rows chosen, from 1, both ends included; null for all. */
  range: { from: number; to: number } | null;
  quantityColumn: string | null;
  /** The chosen row the preview shows, from 0. */
  previewIndex: number;
  /** How a CSV file was read ("Windows-1252"), or a spreadsheet's sheets and the one read. */
  encoding?: string;
  sheets?: string[];
  sheet?: string;
}

export function newDataRun(fileName: string, data: CsvData): DataRun {
  return { fileName, data, serial: { start: 1, step: 1, width: 0 }, range: null, quantityColumn: null, previewIndex: 0 };
}

/** The chosen rows; a range is clamped to the rows there are. */
export function chosenRows(run: Pick<DataRun, "data" | "range">): Record<string, string>[] {
  const { rows } = run.data;
  if (!run.range) return rows;
  const from = Math.max(1, Math.min(run.range.from, rows.length));
  const to = Math.max(from, Math.min(run.range.to, rows.length));
  return rows.slice(from - 1, to);
}

/** Labels the run prints: each row's quantity, or the copies for every row. */
export function labelCount(run: DataRun, copies: number): number {
  const rows = chosenRows(run);
  if (!run.quantityColumn) return rows.length * copies;
  const column = run.quantityColumn;
  return rows.reduce((sum, row) => sum + (quantityOf(row[column]) ?? 0), 0);
}

/** What stops the run before anything is sent, in the host's words where it has them. */
export function runProblems(run: DataRun, elements: LabelElement[]): string[] {
  const problems: string[] = [];
  const unmatched = unmatchedPlaceholders(elements, run.data.columns);
  if (unmatched.length) problems.push(`No column provides ${unmatched.join(", ")}.`);
  const rows = chosenRows(run);
  if (rows.length === 0) problems.push("There are no rows to print.");
  if (run.quantityColumn) {
    const column = run.quantityColumn;
    const offset = run.range ? Math.max(1, Math.min(run.range.from, run.data.rows.length)) : 1;
    const bad = rows.findIndex((row) => quantityOf(row[column]) === null);
    if (bad >= 0) {
      problems.push(`Row ${String(offset + bad)}: the quantity "${rows[bad][column]}" is not a whole number.`);
    }
  }
  return problems;
}

export function batchOf(run: DataRun): PrintBatch {
  return { rows: chosenRows(run), serial: run.serial, quantityColumn: run.quantityColumn };
}

/** The label as the preview shows it: the chosen row the preview is on, filled in. */
export function previewElements(run: DataRun, elements: LabelElement[]): LabelElement[] {
  const rows = chosenRows(run);
  const index = Math.min(run.previewIndex, Math.max(0, rows.length - 1));
  return fillRow(elements, rows[index] ?? {}, run.serial, index);
}

export function batchSuccessText(labels: number): string {
  return `${String(labels)} labels printed successfully!`;
}
