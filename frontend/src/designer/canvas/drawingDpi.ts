import { dpiOf, printerModelOf } from "../../stores/printerModel";
import { usePrinterStore } from "../../stores/printerStore";

/** The resolution the label is drawn at: the connected printer's, 203 dpi when none is connected. */
export function useDrawingDpi(): number {
  return usePrinterStore((s) => dpiOf(printerModelOf(s.connectedDevice).dotsPerMm));
}
