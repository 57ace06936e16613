import { readLabelFile } from "../../designer/exportImport/labelFile";
import { newId } from "../../stores/ids";
import { unusableSettingFields } from "../../stores/settingsStore";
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

/** Why a library entry was left out of a restore. */
export type LeftOutReason = "not a label" | "no usable size";

export interface LabelsPart {
  /** The entries to import, as JSON text. */
  text: string;
  count: number;
  leftOut: Partial<Record<LeftOutReason, number>>;
}

export interface SettingsPart {
  text: string;
  /** Known settings whose value has the wrong type; the current value stays. */
  leftOut: string[];
}

export interface RestorePlan {
  settings: SettingsPart | "absent" | "refused";
  customLabels: LabelsPart | "absent" | "refused";
}

const isText = (v: unknown): v is string => typeof v === "string";
const isPositive = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v) && v > 0;

/**
 * Why a library entry cannot be used, or null when it can: the library keeps whatever
 * the designer's import and "Save" keep (any element shapes, numeric font sizes, a
 * missing rotation), so only an entry with no size to draw or no element list is left out.
 */
export function unusableLabelReason(value: unknown): LeftOutReason | null {
  if (!isPlainObject(value) || !Array.isArray(value.elements)) return "not a label";
  const size = value.size;
  if (!isPlainObject(size) || !isPositive(size.width) || !isPositive(size.height)) return "no usable size";
  return null;
}

function planLabels(list: unknown[]): LabelsPart {
  const kept: unknown[] = [];
  const leftOut: Partial<Record<LeftOutReason, number>> = {};
  for (const entry of list) {
    const reason = unusableLabelReason(entry);
    if (reason) {
      leftOut[reason] = (leftOut[reason] ?? 0) + 1;
      continue;
    }
    const label = entry as Record<string, unknown>;
    // Without an id a label could be neither found, edited nor deleted.
    kept.push(isText(label.id) && label.id !== "" ? label : { ...label, id: newId() });
  }
  return { text: JSON.stringify(kept), count: kept.length, leftOut };
}

const isEmpty = (v: unknown) => v === undefined || v === null || v === "" || v === false || v === 0;

function partValue(value: unknown): { value: unknown } | "absent" | "refused" {
  if (isEmpty(value)) return "absent";
  if (!isText(value)) return { value };
  return parseJson(value) ?? "refused";
}

/** What a backup file's text restores; undefined when it is not a JSON object. */
export function planRestore(fileText: string): RestorePlan | undefined {
  const read = parseJson(fileText);
  if (!read || !isPlainObject(read.value)) return undefined;
  const backup = read.value;

  let settings: RestorePlan["settings"];
  const settingsValue = partValue(backup.settings);
  if (typeof settingsValue === "string") settings = settingsValue;
  else if (Array.isArray(settingsValue.value)) settings = { text: "[]", leftOut: [] };
  else if (!isPlainObject(settingsValue.value)) settings = "refused";
  else settings = { text: JSON.stringify(settingsValue.value), leftOut: unusableSettingFields(settingsValue.value) };

  let customLabels: RestorePlan["customLabels"];
  const labelsValue = partValue(backup.customLabels);
  if (typeof labelsValue === "string") customLabels = labelsValue;
  else customLabels = Array.isArray(labelsValue.value) ? planLabels(labelsValue.value) : "refused";

  return { settings, customLabels };
}

export const NOT_A_BACKUP_TEXT = "This file is not a Tarvik Print backup.";
export const LABEL_FILE_HINT = "Open it in the Label Designer with Import instead.";

/**
 * Why a file holding neither settings nor saved labels is refused, naming the designer's
 * Import for a label file; null for a backup.
 */
export function notABackupText(fileText: string, plan: RestorePlan): string | null {
  if (plan.settings !== "absent" || plan.customLabels !== "absent") return null;
  return readLabelFile(fileText).ok ? `${NOT_A_BACKUP_TEXT} ${LABEL_FILE_HINT}` : NOT_A_BACKUP_TEXT;
}

const plural = (n: number, one: string, many: string) => `${String(n)} ${n === 1 ? one : many}`;

const REASON_TEXTS: Record<LeftOutReason, (n: number) => string> = {
  "not a label": (n) => (n === 1 ? "1 entry was not a label and was left out" : `${String(n)} entries were not labels and were left out`),
  "no usable size": (n) => `${plural(n, "entry", "entries")} had no usable size and ${n === 1 ? "was" : "were"} left out`,
};

/** What was left out of a restored part; empty when nothing was. */
function leftOutTexts(plan: RestorePlan): string[] {
  const texts: string[] = [];
  const labels = plan.customLabels;
  if (typeof labels === "object") {
    const clauses = (Object.keys(REASON_TEXTS) as LeftOutReason[])
      .filter((r) => (labels.leftOut[r] ?? 0) > 0)
      .map((r) => REASON_TEXTS[r](labels.leftOut[r]!));
    if (clauses.length > 0) texts.push(`Restored ${plural(labels.count, "label", "labels")}; ${clauses.join("; ")}`);
  }
  const settings = plan.settings;
  if (typeof settings === "object" && settings.leftOut.length > 0) {
    const n = settings.leftOut.length;
    texts.push(
      `${plural(n, "setting", "settings")} (${settings.leftOut.join(", ")}) ${n === 1 ? "was" : "were"} not valid and ${n === 1 ? "was" : "were"} left out`,
    );
  }
  return texts;
}

/** The page's word on a restore: what was left out and why, and any part that was not restored. */
export function restoreMessage(settings: PartOutcome, labels: PartOutcome, plan?: RestorePlan): string {
  const refused = [settings === "refused" ? "settings" : null, labels === "refused" ? "saved labels" : null].filter(Boolean);
  const leftOut = plan ? leftOutTexts(plan) : [];
  if (refused.length === 0) return leftOut.length > 0 ? leftOut.join(". ") : "Backup restored successfully!";
  if (settings === "restored" || labels === "restored")
    return `Backup restored, except the ${refused[0]}: they are not valid in this file and were left unchanged.`;
  return `Nothing was restored: the backup's ${refused.join(" and ")} are not valid.`;
}
