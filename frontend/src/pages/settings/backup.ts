import { type AppSettings, DEFAULT_SETTINGS } from "../../stores/settingsStore";
import { isPlainObject, parseJson } from "../../stores/storage";

export const BACKUP_VERSION = "1.0.0";

/** "tarvik-print-backup-{UTC year-month-day}.json" */
export function backupFileName(now: Date): string {
  return `tarvik-print-backup-${now.toISOString().slice(0, 10)}.json`;
}

/** The backup file: both exports kept as JSON texts inside, in this field order. */
export function backupText(settingsJson: string, libraryJson: string, now: Date): string {
  return JSON.stringify(
    { version: BACKUP_VERSION, exportedAt: now.toISOString(), settings: settingsJson, customLabels: libraryJson },
    null,
    2,
  );
}

export type PartOutcome = "absent" | "restored" | "refused";

export interface RestorePlan {
  /** Text to hand to importSettingsJson, or why the part is refused. */
  settings: { text: string } | "absent" | "refused";
  customLabels: { text: string } | "absent" | "refused";
}

// Only what the stores can hold is passed on: the library takes entries as they come, so a
// malformed entry would otherwise sit in it and break every page that draws it.

const isText = (v: unknown): v is string => typeof v === "string";
const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const isInteger = (v: unknown): v is number => Number.isInteger(v);
const isBool = (v: unknown): v is boolean => typeof v === "boolean";

const SETTING_CHECKS: Record<keyof AppSettings, (v: unknown) => boolean> = {
  defaultPrinterId: (v) => v === null || isText(v),
  networkPrinterIp: isText,
  networkPrinterPort: (v) => isInteger(v) && (v as number) >= 1 && (v as number) <= 65535,
  autoConnect: isBool,
  baudRate: (v) => isInteger(v) && (v as number) > 0,
  paperWidth: (v) => v === "58mm" || v === "80mm" || v === "100mm",
  autoCut: isBool,
  density: (v) => isInteger(v) && (v as number) >= 1 && (v as number) <= 15,
  speed: (v) => isInteger(v) && (v as number) > 0,
  soundFeedback: isBool,
  calibrateAfterPrint: isBool,
  gridSize: (v) => isNumber(v) && v > 0,
  snapToGrid: isBool,
  measurementUnit: isText,
};

/** A settings value the settings store can take: an object whose known fields have their types, or an array (which changes nothing). */
export function isRestorableSettings(value: unknown): boolean {
  if (Array.isArray(value)) return true;
  if (!isPlainObject(value)) return false;
  return (Object.keys(DEFAULT_SETTINGS) as (keyof AppSettings)[]).every(
    (key) => !Object.hasOwn(value, key) || SETTING_CHECKS[key](value[key]),
  );
}

const ELEMENT_FIELDS: Record<string, Record<string, (v: unknown) => boolean>> = {
  text: { content: isText, fontSize: isText, bold: isBool, width: isNumber, height: isNumber },
  barcode: { content: isText, barcodeType: isText, width: isNumber, height: isNumber, showText: isBool },
  qrcode: { content: isText, size: isNumber, errorCorrection: isText },
  line: { width: isNumber, thickness: isNumber },
  box: { width: isNumber, height: isNumber, thickness: isNumber },
};

function isElement(value: unknown): boolean {
  if (!isPlainObject(value)) return false;
  if (!isText(value.type) || !isNumber(value.x) || !isNumber(value.y)) return false;
  if (value.id !== undefined && !isText(value.id)) return false;
  if (value.rotation !== undefined && !isNumber(value.rotation)) return false;
  // Kinds this version does not know are kept but not drawn, as the designer does.
  const fields = ELEMENT_FIELDS[value.type];
  return !fields || Object.entries(fields).every(([key, ok]) => ok(value[key]));
}

export function isSavedLabel(value: unknown): boolean {
  if (!isPlainObject(value)) return false;
  const { id, name, category, description, size, elements, updatedAt } = value;
  return (
    isText(id) &&
    id !== "" &&
    isText(name) &&
    isText(category) &&
    (description === undefined || isText(description)) &&
    isText(updatedAt) &&
    isPlainObject(size) &&
    isText(size.name) &&
    isNumber(size.width) &&
    size.width > 0 &&
    isNumber(size.height) &&
    size.height > 0 &&
    Array.isArray(elements) &&
    elements.every(isElement)
  );
}

export function isRestorableLibrary(value: unknown): boolean {
  return Array.isArray(value) && value.every(isSavedLabel);
}

const isEmpty = (v: unknown) => v === undefined || v === null || v === "" || v === false || v === 0;

function planPart(value: unknown, restorable: (v: unknown) => boolean): { text: string } | "absent" | "refused" {
  if (isEmpty(value)) return "absent";
  let parsed: unknown = value;
  if (isText(value)) {
    const read = parseJson(value);
    if (!read) return "refused";
    parsed = read.value;
  }
  return restorable(parsed) ? { text: isText(value) ? value : JSON.stringify(value) } : "refused";
}

/** What a backup file's text restores; undefined when it is not a JSON object. */
export function planRestore(fileText: string): RestorePlan | undefined {
  const read = parseJson(fileText);
  if (!read || !isPlainObject(read.value)) return undefined;
  const backup = read.value;
  return {
    settings: planPart(backup.settings, isRestorableSettings),
    customLabels: planPart(backup.customLabels, isRestorableLibrary),
  };
}

/** The page's word on a restore, naming any part that was not restored. */
export function restoreMessage(settings: PartOutcome, labels: PartOutcome): string {
  const refused = [settings === "refused" ? "settings" : null, labels === "refused" ? "saved labels" : null].filter(Boolean);
  if (refused.length === 0) return "Backup restored successfully!";
  if (settings === "restored" || labels === "restored")
    return `Backup restored, except the ${refused[0]}: they are not valid in this file and were left unchanged.`;
  return `Nothing was restored: the backup's ${refused.join(" and ")} are not valid.`;
}
