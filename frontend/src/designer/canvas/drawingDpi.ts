import { useMemo } from "react";
import type { PrinterModel } from "../../bridge/types";
import { dpiOf, printerModelOf } from "../../stores/printerModel";
import { usePrinterStore } from "../../stores/printerStore";

/** The printer the label is drawn for: the connected one, TSPL at 203 dpi when none is connected. */
export function useDrawingPrinter(): PrinterModel {
  const language = usePrinterStore((s) => printerModelOf(s.connectedDevice).language);
  const dotsPerMm = usePrinterStore((s) => printerModelOf(s.connectedDevice).dotsPerMm);
  return useMemo(() => ({ language, dotsPerMm }), [language, dotsPerMm]);
}

/** The resolution the label is drawn at: the connected printer's, 203 dpi when none is connected. */
export function useDrawingDpi(): number {
  return dpiOf(useDrawingPrinter().dotsPerMm);
}
