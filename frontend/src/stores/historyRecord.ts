import type { PrinterDevice } from "../bridge/types";
import type { LabelDocument, PrintOptions } from "../labels/types";
import type { NewPrintJob } from "./jobHistoryStore";

/** The history entry written after a document print; addJob adds id and timestamp. */
export function buildHistoryRecord(
  document: LabelDocument,
  options: PrintOptions | undefined,
  device: PrinterDevice,
  outcome: { status: "success" } | { status: "failed"; errorMessage: string },
): NewPrintJob {
  const { name, width, height } = document.size;
  const record: NewPrintJob = {
    title: name ? name : `${String(width)}×${String(height)}mm Label`,
    printerName: device.name,
    printerType: device.deviceType,
    copies: options?.copies ? options.copies : 1,
    size: name ? { width, height, name } : { width, height },
    elementsCount: document.elements.length,
    status: outcome.status,
  };
  if (outcome.status === "failed") record.errorMessage = outcome.errorMessage;
  record.document = document;
  return record;
}
