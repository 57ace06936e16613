import { errorText } from "../../bridge/invoke";
import type { PrintProgress, SheetRead } from "../../bridge/types";
import type { LabelDocument, PrintOptions } from "../../labels/types";
import { buildHistoryRecord } from "../historyRecord";
import { newId } from "../ids";
import type { NewPrintJob, PrintBatch } from "../jobHistoryStore";
import { labelsSentIn } from "../printRun";
import { buildPrintTarget } from "../printTarget";
import { printerArgument } from "../printerModel";
import { type PrinterStoreDeps, delay } from "./deps";
import type { PrinterDevices } from "./devices";
import type { PrinterNotices, SetPart } from "./notices";

/** A print under way: the id the host knows it by, and its last reported progress. */
export interface ActiveRun {
  jobId: string;
  deviceName: string;
  progress: PrintProgress | null;
}

/** Sending to the connected printer: prints, runs of labels from data, their progress and cancel. */
export interface PrinterPrinting {
  isPrinting: boolean;
  /** The document or run being printed, while it goes on. */
  activeRun: ActiveRun | null;

  testPrint: () => Promise<void>;
  feedLabel: () => Promise<void>;
  printDocument: (document: LabelDocument, options?: PrintOptions, values?: Record<string, string>) => Promise<void>;
  /** One label per row of data, sent as one job; one history entry for the run. */
  printBatch: (document: LabelDocument, options: PrintOptions | undefined, batch: PrintBatch) => Promise<void>;
  printRawBase64: (base64: string) => Promise<void>;
  /** Asks the host to stop the print under way at its next label; the print then fails with the host's text. */
  cancelPrint: () => Promise<void>;
  /**
   * A run's rows from a spreadsheet or CSV file (`data` gives its bytes in Base64), read by the host as the
   * command line reads it; null in web preview. Rejects with the host's text.
   */
  readDataFile: (name: string, data: string, sheet?: string) => Promise<SheetRead | null>;
}

const withValues = (record: NewPrintJob, values: Record<string, string> | undefined): NewPrintJob =>
  values && Object.keys(values).length ? { ...record, values } : record;

function decodeBase64(text: string): number[] {
  const binary = atob(text);
  return Array.from(binary, (ch) => ch.charCodeAt(0));
}

type PrintingState = PrinterPrinting & PrinterNotices;

export function createPrinterPrinting(
  set: SetPart<PrintingState>,
  get: () => PrintingState & Pick<PrinterDevices, "connectedDevice" | "baudRate">,
  deps: Pick<PrinterStoreDeps, "call" | "isPreview" | "addHistory" | "soundOn" | "chime" | "progressPollMs">,
): PrinterPrinting {
  // Asks the host how far the run is until the returned stop is called; one
  // question at a time, so a slow answer never piles up more.
  const watchRun = (jobId: string, deviceName: string): (() => void) => {
    let stopped = false;
    set({ activeRun: { jobId, deviceName, progress: null } });
    const poll = async () => {
      while (!stopped) {
        await delay(deps.progressPollMs);
        if (stopped || deps.isPreview()) return;
        try {
          const progress = await deps.call<PrintProgress | null>("get_print_progress", { jobId });
          const run = get().activeRun;
          if (!stopped && progress && run?.jobId === jobId) set({ activeRun: { ...run, progress } });
        } catch {
          // A progress question that fails changes nothing; the print answers for itself.
        }
      }
    };
    void poll();
    return () => {
      stopped = true;
      if (get().activeRun?.jobId === jobId) set({ activeRun: null });
    };
  };

  return {
    isPrinting: false,
    activeRun: null,

    testPrint: async () => {
      const device = get().connectedDevice;
      if (!device) {
        set({ lastError: "No printer selected. Please select a port or printer first." });
        return;
      }
      set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
      try {
        await deps.call("test_print", {
          target: buildPrintTarget(device, "whole-name", get().baudRate),
          ...printerArgument(device),
        });
        set({ lastSuccessMessage: `Test label sent successfully to ${device.name}!` });
      } catch (error) {
        set({ lastError: `Test print failed: ${errorText(error)}` });
      } finally {
        set({ isPrinting: false });
      }
    },

    feedLabel: async () => {
      const device = get().connectedDevice;
      if (!device) {
        set({ lastError: "No printer selected." });
        return;
      }
      set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
      try {
        await deps.call("feed_label", {
          target: buildPrintTarget(device, "first-word", get().baudRate),
          ...printerArgument(device),
        });
        set({ lastSuccessMessage: `Fed 1 label / calibrated gap sensor on ${device.name}` });
      } catch (error) {
        set({ lastError: `Feed failed: ${errorText(error)}` });
      } finally {
        set({ isPrinting: false });
      }
    },

    printDocument: async (document, options, values) => {
      const device = get().connectedDevice;
      if (!device) {
        set({ lastError: "No printer connected. Select a printer from the dashboard." });
        return;
      }
      set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
      const jobId = newId();
      const stopWatching = watchRun(jobId, device.name);
      try {
        try {
          await deps.call("print_document", {
            target: buildPrintTarget(device, "whole-name", get().baudRate),
            document,
            options: options ?? null,
            ...(values && Object.keys(values).length ? { values } : {}),
            jobId,
            ...printerArgument(device),
          });
        } catch (error) {
          const text = errorText(error);
          set({ lastError: `Print error: ${text}` });
          await deps.addHistory(withValues(buildHistoryRecord(document, options, device, { status: "failed", errorMessage: text }), values));
          throw text;
        }
        set({ lastSuccessMessage: `Printed successfully to ${device.name}!` });
        if (deps.soundOn()) deps.chime();
        await deps.addHistory(withValues(buildHistoryRecord(document, options, device, { status: "success" }), values));
      } finally {
        stopWatching();
        set({ isPrinting: false });
      }
    },

    printBatch: async (document, options, batch) => {
      const device = get().connectedDevice;
      if (!device) {
        set({ lastError: "No printer connected. Select a printer from the dashboard." });
        return;
      }
      const record = (outcome: Parameters<typeof buildHistoryRecord>[3]): NewPrintJob => {
        const job = buildHistoryRecord(document, options, device, outcome);
        return {
          ...job,
          title: batch.count != null ? `${job.title} × ${String(batch.count)} numbered` : `${job.title} × ${String(batch.rows.length)} rows`,
          batch: { ...batch, options: options ?? undefined },
        };
      };
      set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
      const jobId = newId();
      const stopWatching = watchRun(jobId, device.name);
      try {
        try {
          await deps.call("print_batch", {
            target: buildPrintTarget(device, "whole-name", get().baudRate),
            document,
            options: options ?? null,
            ...(batch.count != null ? { count: batch.count } : { rows: batch.rows }),
            serial: batch.serial,
            quantityColumn: batch.quantityColumn,
            ...(batch.values && Object.keys(batch.values).length ? { values: batch.values } : {}),
            jobId,
            ...printerArgument(device),
          });
        } catch (error) {
          const text = errorText(error);
          set({ lastError: `Print error: ${text}` });
          // A run cancelled or stopped part-way says how far it came, so the rest can be printed.
          const sent = labelsSentIn(text);
          await deps.addHistory({ ...record({ status: "failed", errorMessage: text }), ...(sent ? { labelsSent: sent.sent } : {}) });
          throw text;
        }
        set({ lastSuccessMessage: `Printed successfully to ${device.name}!` });
        if (deps.soundOn()) deps.chime();
        await deps.addHistory(record({ status: "success" }));
      } finally {
        stopWatching();
        set({ isPrinting: false });
      }
    },

    printRawBase64: async (base64) => {
      const device = get().connectedDevice;
      if (!device) {
        set({ lastError: "No printer connected." });
        return;
      }
      set({ isPrinting: true, lastError: null });
      try {
        const data = decodeBase64(base64);
        await deps.call("print_raw", { target: buildPrintTarget(device, "whole-name", get().baudRate), data });
        set({ lastSuccessMessage: `Print job delivered to ${device.name}!` });
      } catch (error) {
        set({ lastError: `Print failed: ${errorText(error)}` });
      } finally {
        set({ isPrinting: false });
      }
    },

    cancelPrint: async () => {
      const run = get().activeRun;
      if (!run || deps.isPreview()) return;
      // Shown at once; the host stops at the next label and the print fails with its count.
      if (run.progress) set({ activeRun: { ...run, progress: { ...run.progress, cancelling: true } } });
      try {
        await deps.call("cancel_print", { jobId: run.jobId });
      } catch (error) {
        set({ lastError: `Cancel failed: ${errorText(error)}` });
      }
    },

    readDataFile: async (name, data, sheet) => {
      if (deps.isPreview()) return null;
      return deps.call<SheetRead>("read_data_file", { name, data, ...(sheet ? { sheet } : {}) });
    },
  };
}
