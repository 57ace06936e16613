import { Bluetooth, Cable, Printer, Wifi } from "lucide-react";
import type { PrinterDevice } from "../bridge/types";
import { systemTexts } from "../shell/systemTexts";

export const BAUD_RATES = [9600, 19200, 38400, 57600, 115200] as const;

export function baudRateOptionText(rate: number): string {
  return rate === BAUD_RATES[0] ? `${rate} baud (Default)` : `${rate} baud`;
}

/** The dialog's rates, plus the rate in force when none of them is it, so the selector never hides it. */
export function baudRateChoices(current: number): number[] {
  const rates: number[] = [...BAUD_RATES];
  if (!Number.isFinite(current) || rates.includes(current)) return rates;
  return [...rates, current].sort((a, b) => a - b);
}

export function isLabelPrinter(device: PrinterDevice): boolean {
  return device.category !== "system" && device.isLikelyPrinter;
}

/** The dialog's two groups, each in discovery order. */
export function deviceGroups(devices: readonly PrinterDevice[]): { label: PrinterDevice[]; other: PrinterDevice[] } {
  return { label: devices.filter(isLabelPrinter), other: devices.filter((d) => !isLabelPrinter(d)) };
}

export function connectionCountText(n: number): string {
  return n === 1 ? `${n} connection detected` : `${n} connections detected`;
}

export function otherPrintersToggleText(n: number, expanded: boolean): string {
  return expanded ? "Hide other system printers" : `Show ${n} other system printer(s) (${systemTexts().otherPrintersHint})`;
}

/** Type badge on the dialog's cards. */
export function typeBadgeText(deviceType: string): string {
  if (deviceType === "spooler") return "USB Driver";
  if (deviceType === "tcp") return "TCP Socket";
  return "Bluetooth SPP";
}

/** Type badge of the printers page's connected-device card. */
export function connectedTypeBadgeText(deviceType: string, baudRate: number): string {
  if (deviceType === "spooler") return "Direct Driver";
  if (deviceType === "tcp") return "TCP Socket";
  return `Bluetooth (${baudRate} baud)`;
}

export function DeviceIcon({
  deviceType,
  size = 18,
  cableForSpooler = false,
}: {
  deviceType: string | undefined;
  size?: number;
  cableForSpooler?: boolean;
}) {
  if (deviceType === "tcp") return <Wifi size={size} aria-label="Network" />;
  if (deviceType === "serial") return <Bluetooth size={size} aria-label="Bluetooth" />;
  if (cableForSpooler && deviceType === "spooler") return <Cable size={size} aria-label="Cable" />;
  return <Printer size={size} aria-label="Printer" />;
}
