import { create } from "zustand";
import { STORAGE_KEYS, isPlainObject, parseJson, readJson, removeKey, writeJson } from "./storage";

export interface AppSettings {
  defaultPrinterId: string | null;
  networkPrinterIp: string;
  networkPrinterPort: number;
  autoConnect: boolean;
  baudRate: number;
  paperWidth: "58mm" | "80mm" | "100mm";
  autoCut: boolean;
  density: number;
  speed: number;
  soundFeedback: boolean;
  calibrateAfterPrint: boolean;
  gridSize: number;
  snapToGrid: boolean;
  measurementUnit: string;
}

// Written in this order.
export const DEFAULT_SETTINGS: Readonly<AppSettings> = {
  defaultPrinterId: null,
  networkPrinterIp: "192.168.1.100",
  networkPrinterPort: 9100,
  autoConnect: true,
  baudRate: 9600,
  paperWidth: "58mm",
  autoCut: false,
  density: 10,
  speed: 4,
  soundFeedback: true,
  calibrateAfterPrint: false,
  gridSize: 2,
  snapToGrid: true,
  measurementUnit: "mm",
};

const SETTING_FIELDS = Object.keys(DEFAULT_SETTINGS) as (keyof AppSettings)[];

const isText = (v: unknown) => typeof v === "string";
const isInteger = (v: unknown) => Number.isInteger(v);
const isBool = (v: unknown) => typeof v === "boolean";

// The type each field must have for the pages and the printing to use it. Ranges are
// not checked: the network form stores any port it is given, and a density of 99
// still draws.
const FIELD_TYPES: Record<keyof AppSettings, (v: unknown) => boolean> = {
  defaultPrinterId: (v) => v === null || isText(v),
  networkPrinterIp: isText,
  networkPrinterPort: isInteger,
  autoConnect: isBool,
  baudRate: isInteger,
  paperWidth: isText,
  autoCut: isBool,
  density: isInteger,
  speed: isInteger,
  soundFeedback: isBool,
  calibrateAfterPrint: isBool,
  gridSize: (v) => typeof v === "number" && Number.isFinite(v),
  snapToGrid: isBool,
  measurementUnit: isText,
};

/** Known fields of `source` whose value is not of the field's type: they are left out. */
export function unusableSettingFields(source: Record<string, unknown>): (keyof AppSettings)[] {
  return SETTING_FIELDS.filter((k) => Object.hasOwn(source, k) && !FIELD_TYPES[k](source[k]));
}

interface SettingsActions {
  updateSettings: (partial: Partial<AppSettings>) => void;
  resetDefaults: () => void;
  exportSettingsJson: () => string;
  importSettingsJson: (text: string) => boolean;
  /** Answers once every change so far is kept: true, or false when the last write failed. */
  persisted: () => Promise<boolean>;
}

export type SettingsState = AppSettings & SettingsActions;

const ACTION_NAMES = new Set<string>(["updateSettings", "resetDefaults", "exportSettingsJson", "importSettingsJson", "persisted"]);

/**
 * Fields of a stored or imported object, minus any that would shadow an action and any
 * known field of the wrong type (a hand-edited or foreign file must not break the pages).
 */
function dataFields(source: Record<string, unknown>): Record<string, unknown> {
  const unusable = new Set<string>(unusableSettingFields(source));
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(source)) if (!ACTION_NAMES.has(k) && !unusable.has(k)) out[k] = v;
  return out;
}

export function pickSettings(source: AppSettings): AppSettings {
  const out = {} as Record<string, unknown>;
  for (const k of SETTING_FIELDS) out[k] = source[k];
  return out as unknown as AppSettings;
}

export function loadSettings(): AppSettings {
  const stored = readJson(STORAGE_KEYS.settings);
  // Fields unknown to this version ride along in memory; only the known ones are written back.
  if (stored && isPlainObject(stored.value)) return { ...DEFAULT_SETTINGS, ...dataFields(stored.value) };
  return { ...DEFAULT_SETTINGS };
}

export function createSettingsStore() {
  let lastWrite = Promise.resolve(true);
  return create<SettingsState>()((set, get) => ({
    ...loadSettings(),

    updateSettings: (partial) => {
      const given = dataFields(partial as Record<string, unknown>);
      const merged = { ...get(), ...given } as SettingsState;
      lastWrite = writeJson(STORAGE_KEYS.settings, pickSettings(merged));
      set(given as Partial<SettingsState>);
    },

    resetDefaults: () => {
      lastWrite = removeKey(STORAGE_KEYS.settings);
      set({ ...DEFAULT_SETTINGS });
    },

    exportSettingsJson: () => JSON.stringify(pickSettings(get()), null, 2),

    importSettingsJson: (text) => {
      const parsed = parseJson(text);
      if (!parsed) return false;
      if (Array.isArray(parsed.value)) {
        // Accepted, but an array carries none of the settings.
        get().updateSettings({});
        return true;
      }
      if (!isPlainObject(parsed.value)) return false;
      get().updateSettings(parsed.value as Partial<AppSettings>);
      return true;
    },

    persisted: () => lastWrite,
  }));
}

export const useSettingsStore = createSettingsStore();
