// A print under way as the host reports it, and what a cancelled or stopped run
// leaves to print.

import type { PrintProgress } from "../bridge/types";
import { labelsOfRow } from "../hostRules/placeholders";
import type { PrintBatch } from "./jobHistoryStore";

/** How often the store asks the host how far a run is: well under ten times a second. */
export const PROGRESS_POLL_MS = 250;

/** "1 000 000": groups of three digits parted by a space, as the host writes counts. */
export function groupDigits(n: number): string {
  return String(Math.trunc(n)).replace(/\B(?=(\d{3})+(?!\d))/g, " ");
}

/** "less than a minute left", "about 6 min left", "about 1 h left", "about 1 h 20 min left". */
export function timeLeftText(seconds: number): string {
  if (seconds < 60) return "less than a minute left";
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `about ${String(minutes)} min left`;
  const hours = `about ${String(Math.floor(minutes / 60))} h`;
  return minutes % 60 === 0 ? `${hours} left` : `${hours} ${String(minutes % 60)} min left`;
}

/** "Printing 340 of 1 000 labels · about 6 min left"; a single job counts bytes. */
export function progressText(progress: PrintProgress | null): string {
  if (!progress || !progress.started) return "Waiting for the printer…";
  const count =
    progress.labelsTotal !== null && progress.labelsSent !== null
      ? `Printing ${groupDigits(progress.labelsSent)} of ${groupDigits(progress.labelsTotal)} labels`
      : `Printing ${groupDigits(progress.bytesSent)} of ${groupDigits(progress.bytesTotal)} bytes`;
  if (progress.cancelling) return `${count} · cancelling…`;
  return progress.secondsLeft === null ? count : `${count} · ${timeLeftText(progress.secondsLeft)}`;
}

/** How far along, from 0 to 1. */
export function progressFraction(progress: PrintProgress | null): number {
  if (!progress || !progress.started) return 0;
  if (progress.labelsTotal) return (progress.labelsSent ?? 0) / progress.labelsTotal;
  return progress.bytesTotal ? progress.bytesSent / progress.bytesTotal : 0;
}

/** The labels a cancelled or stopped run sent, read from the host's text ("... after 340 of 1 000 labels."). */
export function labelsSentIn(error: string): { sent: number; total: number } | null {
  const match = /after ([\d ]+) of ([\d ]+) labels/.exec(error);
  if (!match) return null;
  return { sent: Number(match[1].replace(/ /g, "")), total: Number(match[2].replace(/ /g, "")) };
}

/**
 * The run that prints what a run left out after `labelsSent` labels: the rows not
 * sent, their serial numbers going on from where the run stopped. Null when
 * nothing is left or the count does not fall between two rows.
 */
export function remainingBatch(batch: PrintBatch, labelsSent: number): { batch: PrintBatch; labels: number } | null {
  const copies = batch.options?.copies && batch.options.copies > 0 ? batch.options.copies : 1;
  if (batch.count != null) {
    if (labelsSent % copies !== 0 || labelsSent / copies >= batch.count) return null;
    const done = labelsSent / copies;
    const serial = { ...batch.serial, start: batch.serial.start + done * batch.serial.step };
    return { batch: { ...batch, count: batch.count - done, serial }, labels: (batch.count - done) * copies };
  }
  let counted = 0;
  let row = 0;
  while (row < batch.rows.length && counted < labelsSent) counted += labelsOfRow(batch.rows[row++], batch.quantityColumn, copies);
  if (counted !== labelsSent || row >= batch.rows.length) return null;
  const rows = batch.rows.slice(row);
  const labels = rows.reduce((sum, r) => sum + labelsOfRow(r, batch.quantityColumn, copies), 0);
  const serial = { ...batch.serial, start: batch.serial.start + row * batch.serial.step };
  return { batch: { ...batch, rows, serial }, labels };
}

/** The history button of a run that stopped part-way. */
export function remainingButtonText(labels: number): string {
  return `Print the remaining ${groupDigits(labels)}`;
}
