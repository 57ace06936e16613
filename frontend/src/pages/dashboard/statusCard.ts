import type { PrinterDevice } from "../../bridge/types";
import type { DeviceState } from "../../connection/deviceState";

/** The connection badge of the dashboard's printer card. */
export function connectionBadgeText(deviceType: string, baudRate: number): string {
  if (deviceType === "spooler") return "Direct System Driver";
  if (deviceType === "tcp") return "TCP Socket";
  return `Bluetooth SPP (${baudRate} baud)`;
}

/** Jobs the spooler held for the device at the last scan (not the probe's count). */
export function stuckJobCount(device: PrinterDevice | null): number {
  const count = device?.jobCount;
  return typeof count === "number" && count > 0 ? count : 0;
}

export function statusSubLine(device: PrinterDevice | null, state: DeviceState): string {
  if (!device) return "Universal support for thermal label & receipt printers via USB or Bluetooth Wireless.";
  const stuck = stuckJobCount(device);
  if (stuck > 0) return `Print spooler is holding ${stuck} stuck job(s). Click 'Clear Queue' or configure ports.`;
  if (state === "offline") return `${device.detail} • Offline`;
  if (state === "unchecked") return `${device.detail} • Not checked yet`;
  return `${device.detail} • Ready to print`;
}
