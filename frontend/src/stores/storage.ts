// Local storage access for the stores. Storage can be full, blocked or missing;
// every failure is swallowed so the in-memory state still changes.

export const STORAGE_KEYS = {
  jobHistory: "tarvik_print_job_history",
  settings: "tarvik_desktop_app_settings",
  lastDevice: "tarvik_printer_last_device",
  baudRate: "tarvik_printer_baud_rate",
  savedLabels: "tarvik_saved_custom_labels",
} as const;

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

export function readKey(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string): void {
  try {
    storage()?.setItem(key, value);
  } catch {
    // Full or blocked storage: the change lives in memory only.
  }
}

export function removeKey(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // As for writeKey.
  }
}

/** Writes a value as compact JSON. */
export function writeJson(key: string, value: unknown): void {
  writeKey(key, JSON.stringify(value));
}

/** The parsed value under a key, or undefined when absent, empty or not JSON. */
export function readJson(key: string): { value: unknown } | undefined {
  const text = readKey(key);
  if (!text) return undefined;
  try {
    return { value: JSON.parse(text) };
  } catch {
    return undefined;
  }
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** Parses text that must be JSON; undefined when it is not. */
export function parseJson(text: string): { value: unknown } | undefined {
  try {
    return { value: JSON.parse(text) };
  } catch {
    return undefined;
  }
}
