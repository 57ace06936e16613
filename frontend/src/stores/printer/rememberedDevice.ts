import type { PrinterDevice } from "../../bridge/types";
import { isDotsPerMm, isPrinterLanguage, printerModelOf } from "../printerModel";
import { STORAGE_KEYS, isPlainObject, readJson } from "../storage";

export const DEFAULT_BAUD_RATE = 9600;

type FieldRule = "string" | "boolean" | "number" | "text-or-null" | "number-or-null" | "language" | "resolution";

// The remembered device is written by older versions or by hand too. The views
// rely on these types, so a record with a field of another type is ignored as
// if nothing were remembered, rather than breaking the sidebar on every start.
const REQUIRED_DEVICE_FIELDS: Record<string, FieldRule> = { id: "string", name: "string" };
const OPTIONAL_DEVICE_FIELDS: Record<string, FieldRule> = {
  detail: "string",
  deviceType: "string",
  isLikelyPrinter: "boolean",
  portName: "text-or-null",
  printerName: "text-or-null",
  jobCount: "number-or-null",
  isRecommended: "boolean",
  category: "string",
  status: "string",
  ip: "string",
  port: "number",
  language: "language",
  dotsPerMm: "resolution",
  printerModelByHand: "boolean",
};

function fitsRule(value: unknown, rule: FieldRule): boolean {
  switch (rule) {
    case "string":
      return typeof value === "string";
    case "boolean":
      return typeof value === "boolean";
    case "number":
      return typeof value === "number" && Number.isFinite(value);
    case "text-or-null":
      return value === null || typeof value === "string";
    case "number-or-null":
      return value === null || (typeof value === "number" && Number.isFinite(value));
    case "language":
      return isPrinterLanguage(value);
    case "resolution":
      return isDotsPerMm(value);
  }
}

/** The stored record when it has the shape of a device, else null. */
export function readRememberedDevice(value: unknown): PrinterDevice | null {
  if (!isPlainObject(value)) return null;
  for (const [key, rule] of Object.entries(REQUIRED_DEVICE_FIELDS)) {
    if (!fitsRule(value[key], rule)) return null;
  }
  for (const [key, rule] of Object.entries(OPTIONAL_DEVICE_FIELDS)) {
    if (value[key] !== undefined && !fitsRule(value[key], rule)) return null;
  }
  return value as unknown as PrinterDevice;
}

export function loadConnectedDevice(): PrinterDevice | null {
  const stored = readJson(STORAGE_KEYS.lastDevice);
  return stored ? readRememberedDevice(stored.value) : null;
}

/** The leading decimal integer of the stored text; 9600 when there is none or it is 0. */
export function parseStoredBaudRate(text: string | null): number {
  const match = text === null ? null : /^\s*(\d+)/.exec(text);
  const rate = match ? Number.parseInt(match[1], 10) : 0;
  return rate > 0 ? rate : DEFAULT_BAUD_RATE;
}

// The host's device lists know nothing of the printer's language; what was
// detected or chosen for the same device is kept.
export function keepPrinterModel(device: PrinterDevice, remembered: PrinterDevice | null): PrinterDevice {
  if (!remembered || remembered.id !== device.id || remembered.language === undefined) return device;
  const kept: PrinterDevice = { ...device, language: remembered.language, dotsPerMm: printerModelOf(remembered).dotsPerMm };
  if (remembered.printerModelByHand) kept.printerModelByHand = true;
  return kept;
}
