import { callHost, errorText, isWebPreview } from "../bridge/invoke";
import { STORAGE_KEYS } from "./storageKeys";
import { brokenFileText, clearProblem, readFailureText, reportProblem, writeFailureText } from "./storageStatus";

// The stores' memory. With the host, one file per key in the user's data folder:
// all keys are read once before the first page draws, and each write answers
// only once it is on disk. In a plain browser preview (no host), local storage,
// whose failures are swallowed. This module reaches the host itself because
// every store, PrinterStore included, stands on it.

export { STORAGE_KEYS };

type Call = <T>(command: string, args?: Record<string, unknown>) => Promise<T>;

type Backing =
  | { kind: "local" }
  | { kind: "host"; values: Map<string, string>; call: Call }
  // The files could not be read: nothing is written over them.
  | { kind: "unreadable"; values: Map<string, string>; error: string };

let backing: Backing = { kind: "local" };

/** The system the host runs on, told by the form of its data folder's path; "unknown" without a host. */
export type HostSystem = "linux" | "windows" | "unknown";
let hostSystemSeen: HostSystem = "unknown";

export function hostSystem(): HostSystem {
  return hostSystemSeen;
}

export function systemOfFolder(folder: string | undefined): HostSystem {
  if (!folder) return "unknown";
  if (folder.includes("\\") || /^[A-Za-z]:/.test(folder)) return "windows";
  return folder.startsWith("/") ? "linux" : "unknown";
}

interface StoredData {
  folder: string;
  values: Record<string, string>;
  broken: { key: string; keptAs: string; reason: string }[];
}

function localStore(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined;
  }
}

function localRead(key: string): string | null {
  try {
    return localStore()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/**
 * Reads every key from the host once; without a host, local storage stays the store.
 * Keys still only in the web view's local storage (kept there by earlier versions) are
 * copied into files, so nobody loses a label to the move.
 */
export async function loadStoredData(call: Call = callHost, preview: boolean = isWebPreview()): Promise<void> {
  if (preview) {
    backing = { kind: "local" };
    return;
  }
  let data: StoredData;
  try {
    data = await call<StoredData>("read_stored_data");
  } catch (error) {
    const text = errorText(error);
    backing = { kind: "unreadable", values: new Map(), error: text };
    reportProblem("read", readFailureText(text));
    return;
  }
  const values = new Map(Object.entries(data.values ?? {}));
  backing = { kind: "host", values, call };
  hostSystemSeen = systemOfFolder(data.folder);
  const sep = data.folder?.includes("\\") ? "\\" : "/";
  for (const b of data.broken ?? []) {
    reportProblem(`broken:${b.key}`, brokenFileText(b.key, b.reason, `${data.folder}${sep}${b.keptAs}`));
  }
  const brokenKeys = new Set((data.broken ?? []).map((b) => b.key));
  for (const key of Object.values(STORAGE_KEYS)) {
    if (values.has(key) || brokenKeys.has(key)) continue;
    const local = localRead(key);
    if (local === null || local === "") continue;
    if (await writeKey(key, local)) {
      try {
        localStore()?.removeItem(key);
      } catch {
        // Left behind; the file wins from now on.
      }
    }
  }
}

/** Back to local storage, as in a browser preview; for tests. */
export function resetStorageBacking(): void {
  backing = { kind: "local" };
  hostSystemSeen = "unknown";
  queues.clear();
}

export function readKey(key: string): string | null {
  if (backing.kind === "local") return localRead(key);
  return backing.values.get(key) ?? null;
}

interface KeyQueue {
  busy: boolean;
  next?: { value: string | null; done: ((written: boolean) => void)[] };
}

const queues = new Map<string, KeyQueue>();

// One write of a key at a time, in order; a value that is overtaken while an
// earlier write is on its way is never sent, only the latest one.
async function drain(key: string, queue: KeyQueue, call: Call): Promise<void> {
  queue.busy = true;
  while (queue.next) {
    const { value, done } = queue.next;
    queue.next = undefined;
    let written = true;
    try {
      await call("write_stored_key", { key, value });
      clearProblem(`write:${key}`);
    } catch (error) {
      written = false;
      reportProblem(`write:${key}`, writeFailureText(key, errorText(error)));
    }
    for (const resolve of done) resolve(written);
  }
  queue.busy = false;
}

/** How a write ended: kept, refused because the browser's storage is full, or failed otherwise. */
export type WriteOutcome = "kept" | "full" | "failed";

/** The engines name a full storage differently (Firefox: NS_ERROR_DOM_QUOTA_REACHED). */
export function isStorageFull(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  const { name, code } = error as { name?: unknown; code?: unknown };
  return name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" || code === 22 || code === 1014;
}

function storeLocal(key: string, value: string | null): WriteOutcome {
  try {
    const local = localStore();
    if (!local) return "failed";
    if (value === null) local.removeItem(key);
    else local.setItem(key, value);
    return "kept";
  } catch (error) {
    // The stored value stays as it was; the change lives in memory only.
    return isStorageFull(error) ? "full" : "failed";
  }
}

function store(key: string, value: string | null): Promise<boolean> {
  if (backing.kind === "local") return Promise.resolve(storeLocal(key, value) === "kept");
  if (value === null) backing.values.delete(key);
  else backing.values.set(key, value);
  if (backing.kind === "unreadable") {
    reportProblem(`write:${key}`, writeFailureText(key, "the stored data could not be read at start-up"));
    return Promise.resolve(false);
  }
  const call = backing.call;
  let queue = queues.get(key);
  if (!queue) {
    queue = { busy: false };
    queues.set(key, queue);
  }
  const q = queue;
  return new Promise<boolean>((resolve) => {
    if (q.next) {
      q.next.value = value;
      q.next.done.push(resolve);
    } else {
      q.next = { value, done: [resolve] };
    }
    if (!q.busy) void drain(key, q, call);
  });
}

/** Answers once the value is kept (true) or could not be (false; the problem is shown). */
export function writeKey(key: string, value: string): Promise<boolean> {
  return store(key, value);
}

export function removeKey(key: string): Promise<boolean> {
  return store(key, null);
}

/**
 * Writes a value as compact JSON and tells how it ended; only the browser's local storage
 * can be full (the host's files have no such limit), a host failure reads "failed".
 */
export async function writeJsonOutcome(key: string, value: unknown): Promise<WriteOutcome> {
  const text = JSON.stringify(value);
  if (backing.kind === "local") return storeLocal(key, text);
  return (await store(key, text)) ? "kept" : "failed";
}

/** Writes a value as compact JSON. */
export function writeJson(key: string, value: unknown): Promise<boolean> {
  return writeKey(key, JSON.stringify(value));
}

/** The parsed value under a key, or undefined when absent, empty or not JSON. */
export function readJson(key: string): { value: unknown } | undefined {
  const text = readKey(key);
  if (!text) return undefined;
  return parseJson(text);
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
