// What the print dialog warns about before printing. Warnings do not stop the print: the
// printer skips a barcode it cannot encode and prints the rest of the label. Errors do:
// a symbol that would carry another number than the one typed is never printed.

import { barcodeProblems, contentText, holdsPlaceholders, problemOf, symbologyOf } from "../../hostRules/barcodeContent";
import { fillRow } from "../../hostRules/placeholders";
import type { LabelElement } from "../../labels/types";
import { type DataRun, chosenRows } from "./data/dataRun";

/** A long run lists this many and counts the rest. */
export const WARNINGS_LISTED = 5;

/**
 * Barcode faults of the label, `severity` "warning" (the printer skips or garbles the
 * barcode) or "error" (the print is refused). Those filled in from a data run that has
 * rows are checked row by row, filled in, and named by row as the run's other problems
 * are; the others once.
 */
function barcodeFaults(
  elements: LabelElement[],
  run: Pick<DataRun, "data" | "range" | "serial"> | null,
  severity: "error" | "warning",
): string[] {
  const faults = barcodeProblems(elements)
    .filter((p) => p.severity === severity)
    .map((p) => p.message);
  const rows = run ? chosenRows(run) : [];
  if (!run || rows.length === 0) return faults;
  const filledIn = elements
    .filter((e) => e?.type === "barcode")
    .map((e, i) => ({ element: e, number: i + 1 }))
    .filter((b) => holdsPlaceholders(contentText(b.element.content)));
  if (filledIn.length === 0) return faults;
  const first = run.range ? Math.max(1, Math.min(run.range.from, run.data.rows.length)) : 1;
  const templates = filledIn.map((b) => b.element);
  rows.forEach((row, i) => {
    fillRow(templates, row, run.serial, i).forEach((filled, k) => {
      const symbology = symbologyOf((filled as { barcodeType?: unknown }).barcodeType);
      const problem = problemOf(symbology, contentText((filled as { content?: unknown }).content), filledIn[k].number);
      if (problem !== null && problem.severity === severity) faults.push(`Row ${String(first + i)}: ${problem.message}`);
    });
  });
  return faults;
}

/** The barcodes the printer would skip or garble. None of it stops the print. */
export function barcodeWarnings(elements: LabelElement[], run: Pick<DataRun, "data" | "range" | "serial"> | null): string[] {
  return barcodeFaults(elements, run, "warning");
}

/** The barcodes whose symbol would carry another number than the one typed: the print is refused. */
export function barcodeErrors(elements: LabelElement[], run: Pick<DataRun, "data" | "range" | "serial"> | null): string[] {
  return barcodeFaults(elements, run, "error");
}

export function moreWarningsText(count: number): string {
  return `… and ${String(count)} more`;
}

export function missingCharactersText(characters: readonly string[]): string {
  return `These characters cannot be drawn and will print as boxes: ${characters.join(" ")}`;
}
