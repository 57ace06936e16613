import { errorText } from "../../bridge/invoke";
import type { PrintOptions } from "../../labels/types";
import { copiesOf, type ShownJob } from "./historyEntries";
import { usePrinterStore } from "../../stores/printerStore";
import { useSettingsStore } from "../../stores/settingsStore";

/** A reprint's options: the entry's copies and the settings of the moment (no paper type). */
export function reprintOptions(
  job: { copies: unknown },
  settings: { density: number; speed: number; autoCut: boolean },
): PrintOptions {
  return { copies: copiesOf(job.copies), density: settings.density, speed: settings.speed, autoCut: settings.autoCut };
}

/** Sends a history entry again; answers the page notice to show. */
export async function reprintJob(
  job: Pick<ShownJob, "document" | "batch" | "copies" | "title"> & { values?: Record<string, string> },
): Promise<string> {
  if (!job.document) return "Cannot reprint: document template details not stored for this entry.";
  const printer = usePrinterStore.getState();
  if (!printer.connectedDevice) return "Please connect a thermal printer first.";
  try {
    // A run of labels repeats exactly: the same rows, serial numbers, quantities and options.
    if (job.batch) await printer.printBatch(job.document, job.batch.options, job.batch);
    else await printer.printDocument(job.document, reprintOptions(job, useSettingsStore.getState()), job.values);
    return `Reprinted "${job.title}" successfully!`;
  } catch (error) {
    return `Reprint failed: ${errorText(error)}`;
  }
}
