import { vi } from "vitest";
import type { NewPrintJob } from "../stores/jobHistoryStore";
import type { PrinterStoreDeps } from "../stores/printer/deps";
import { createPrinterStore } from "../stores/printerStore";
import { device, fakeHost, type Handler } from "./fakeHost";

export const DEVICE_KEY = "tarvik_printer_last_device";
export const BAUD_KEY = "tarvik_printer_baud_rate";

export const REACHABLE = { reachable: true, jobCount: 0, statusText: "ok", error: null };

export const spooler = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra", isLikelyPrinter: true, isRecommended: true, jobCount: 0 });
export const serial = device({ id: "serial-/dev/ttyUSB0", name: "USB Serial", deviceType: "serial", portName: "/dev/ttyUSB0" });

/** A printer store on a fake host whose probes reach every printer; history, chime and message boxes recorded. */
export function setup(handlers: Record<string, Handler> = {}, deps: Partial<PrinterStoreDeps> = {}) {
  const host = fakeHost({
    probe_printer_connection: () => REACHABLE,
    get_printer_queue: () => [],
    ...handlers,
  });
  const history: NewPrintJob[] = [];
  const chime = vi.fn();
  const message = vi.fn();
  const store = createPrinterStore({
    call: host.call,
    isPreview: () => false,
    addHistory: (job) => history.push(job),
    soundOn: () => true,
    chime,
    message,
    previewDelayMs: 0,
    ...deps,
  });
  return { host, store, history, chime, message, s: () => store.getState() };
}
