// What the print dialog warns about before printing. None of it stops the print: the
// printer skips a barcode it cannot encode and prints the rest of the label.

import {
  SYMBOLOGY_NAMES,
  barcodeMessage,
  barcodeProblems,
  contentProblem,
  contentText,
  holdsPlaceholders,
  symbologyOf,
} from "../../labels/barcodeContent";
import { fillRow } from "../../labels/placeholders";
import type { LabelElement } from "../../labels/types";
import { type DataRun, chosenRows } from "./data/dataRun";

/** A long run lists this many and counts the rest. */
export const WARNINGS_LISTED = 5;

/**
 * The barcodes the printer would skip. Those filled in from a data run that has rows
 * are checked row by row, filled in, and their warnings named by row as the run's
 * other problems are; the others once.
 */
export function barcodeWarnings(elements: LabelElement[], run: Pick<DataRun, "data" | "range" | "serial"> | null): string[] {
  const warnings = barcodeProblems(elements).map((p) => p.message);
  const rows = run ? chosenRows(run) : [];
  if (!run || rows.length === 0) return warnings;
  const filledIn = elements
    .filter((e) => e?.type === "barcode")
    .map((e, i) => ({ element: e, number: i + 1 }))
    .filter((b) => holdsPlaceholders(contentText(b.element.content)));
  if (filledIn.length === 0) return warnings;
  const first = run.range ? Math.max(1, Math.min(run.range.from, run.data.rows.length)) : 1;
  const templates = filledIn.map((b) => b.element);
  rows.forEach((row, i) => {
    fillRow(templates, row, run.serial, i).forEach((filled, k) => {
      const symbology = symbologyOf((filled as { barcodeType?: unknown }).barcodeType);
      const reason = contentProblem(symbology, contentText((filled as { content?: unknown }).content));
      if (reason !== null) {
        warnings.push(`Row ${String(first + i)}: ${barcodeMessage(filledIn[k].number, SYMBOLOGY_NAMES[symbology], reason)}`);
      }
    });
  });
  return warnings;
}

export function moreWarningsText(count: number): string {
  return `… and ${String(count)} more`;
}

export function missingCharactersText(characters: readonly string[]): string {
  return `These characters cannot be drawn and will print as boxes: ${characters.join(" ")}`;
}
