import { errorText } from "../../bridge/invoke";
import { groupDigits, remainingBatch } from "../../stores/printRun";
import { usePrinterStore } from "../../stores/printerStore";
import type { ShownJob } from "./historyEntries";

/** What a run cancelled or stopped part-way left out; null for any other entry. */
export function remainingOf(job: Pick<ShownJob, "document" | "batch" | "labelsSent">) {
  if (!job.document || !job.batch || typeof job.labelsSent !== "number") return null;
  return remainingBatch(job.batch, job.labelsSent);
}

/** Prints the rows a stopped run left out, serial numbers going on; answers the page notice to show. */
export async function printRemaining(job: Pick<ShownJob, "document" | "batch" | "labelsSent" | "title">): Promise<string> {
  const rest = remainingOf(job);
  if (!rest || !job.document) return "Nothing is left to print for this entry.";
  const printer = usePrinterStore.getState();
  if (!printer.connectedDevice) return "Please connect a thermal printer first.";
  try {
    await printer.printBatch(job.document, job.batch?.options, rest.batch);
    return `Printed the remaining ${groupDigits(rest.labels)} labels of "${job.title}" successfully!`;
  } catch (error) {
    return `Reprint failed: ${errorText(error)}`;
  }
}
