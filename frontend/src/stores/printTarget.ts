import type { PrintTarget, PrinterDevice } from "../bridge/types";

/**
 * How a serial target names its port when the device has no port name:
 * "first-word" takes the name up to its first space, "whole-name" the whole name.
 * The host cuts at the first space anyway, so both address the same port.
 */
export type SerialNameRule = "first-word" | "whole-name";

export const DEFAULT_TCP_IP = "192.168.1.100";
export const DEFAULT_TCP_PORT = 9100;

export function buildPrintTarget(device: PrinterDevice, rule: SerialNameRule, baudRate: number): PrintTarget {
  if (device.deviceType === "spooler") {
    return { type: "spooler", printerName: device.printerName || device.name };
  }
  if (device.deviceType === "tcp") {
    return { type: "tcp", ip: device.ip || device.portName || DEFAULT_TCP_IP, port: device.port || DEFAULT_TCP_PORT };
  }
  const portName = device.portName || (rule === "first-word" ? device.name.split(" ")[0] : device.name);
  return { type: "serial", portName, baudRate };
}

/** The spooler printer name a queue action works on: the given one, else the device's. */
export function queuePrinterName(given: string | undefined, device: PrinterDevice | null): string | undefined {
  if (given) return given;
  if (!device) return undefined;
  return device.printerName || device.name || undefined;
}
