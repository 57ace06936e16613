import { errorText } from "../../bridge/invoke";
import type { PrintOptions } from "../../labels/types";
import type { PrintJobRecord } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { useSettingsStore } from "../../stores/settingsStore";

/** A reprint's options: the entry's copies and the settings of the moment (no paper type). */
export function reprintOptions(
  job: Pick<PrintJobRecord, "copies">,
  settings: { density: number; speed: number; autoCut: boolean },
): PrintOptions {
  return { copies: job.copies ? job.copies : 1, density: settings.density, speed: settings.speed, autoCut: settings.autoCut };
}

/** Sends a history entry again; answers the page notice to show. */
export async function reprintJob(job: PrintJobRecord): Promise<string> {
  if (!job.document) return "Cannot reprint: document template details not stored for this entry.";
  const printer = usePrinterStore.getState();
  if (!printer.connectedDevice) return "Please connect a thermal printer first.";
  try {
    // A run of labels repeats exactly: the same rows, serial numbers, quantities and options.
    if (job.batch) await printer.printBatch(job.document, job.batch.options, job.batch);
    else await printer.printDocument(job.document, reprintOptions(job, useSettingsStore.getState()));
    return `Reprinted "${job.title}" successfully!`;
  } catch (error) {
    return `Reprint failed: ${errorText(error)}`;
  }
}
