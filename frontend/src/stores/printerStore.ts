import { create } from "zustand";
import { type PrinterStoreDeps, defaultDeps } from "./printer/deps";
import { type PrinterDevices, createPrinterDevices } from "./printer/devices";
import { type PrinterNotices, createPrinterNotices } from "./printer/notices";
import { type PrinterPrinting, createPrinterPrinting } from "./printer/printing";
import { type PrinterRendering, createPrinterRendering } from "./printer/rendering";

/** One store for the pages, made of one part per job; each part's actions read the others' state. */
export type PrinterState = PrinterNotices & PrinterDevices & PrinterPrinting & PrinterRendering;

export function createPrinterStore(overrides: Partial<PrinterStoreDeps> = {}) {
  const deps: PrinterStoreDeps = { ...defaultDeps(), ...overrides };
  return create<PrinterState>()((set, get) => ({
    ...createPrinterNotices(set),
    ...createPrinterDevices(set, get, deps),
    ...createPrinterPrinting(set, get, deps),
    ...createPrinterRendering(get, deps),
  }));
}

export const usePrinterStore = createPrinterStore();
