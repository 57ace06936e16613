// What the print dialog warns about before printing. None of it stops the print: the
// printer skips a barcode it cannot encode and prints the rest of the label.

import { barcodeProblems } from "../../labels/barcodeContent";
import { fillRow } from "../../labels/placeholders";
import type { LabelElement } from "../../labels/types";
import { type DataRun, chosenRows } from "./data/dataRun";

/** A long run lists this many and counts the rest. */
export const WARNINGS_LISTED = 5;

/**
 * The barcodes the printer would skip. With a data run that has rows, every chosen row
 * is checked filled in, and its warnings are named by row as the run's other problems are.
 */
export function barcodeWarnings(elements: LabelElement[], run: DataRun | null): string[] {
  const rows = run ? chosenRows(run) : [];
  if (!run || rows.length === 0) return barcodeProblems(elements).map((p) => p.message);
  const first = run.range ? Math.max(1, Math.min(run.range.from, run.data.rows.length)) : 1;
  return rows.flatMap((row, i) =>
    barcodeProblems(fillRow(elements, row, run.serial, i), true).map((p) => `Row ${String(first + i)}: ${p.message}`),
  );
}

export function moreWarningsText(count: number): string {
  return `… and ${String(count)} more`;
}

export function missingCharactersText(characters: readonly string[]): string {
  return `These characters cannot be drawn and will print as boxes: ${characters.join(" ")}`;
}
