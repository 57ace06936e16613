import { describe, expect, it } from "vitest";
import { fakeHost, settle } from "../test/fakeHost";
import { STORAGE_KEYS, loadStoredData, readKey, removeKey, writeKey } from "./storage";
import { useStorageStatus } from "./storageStatus";

const problems = () => useStorageStatus.getState().problems.map((p) => p.text);

/** A host whose files live in `files`; writes answer when released, in order. */
function hostWithFiles(files: Record<string, string>, extra: Partial<{ broken: unknown[]; writeError: string }> = {}) {
  const writes: { key: string; value: string | null }[] = [];
  const host = fakeHost({
    read_stored_data: () => ({ folder: "/home/u/.local/share/tarvik-print/data", values: { ...files }, broken: extra.broken ?? [] }),
    write_stored_key: (args) => {
      const { key, value } = args as { key: string; value: string | null };
      writes.push({ key, value });
      if (extra.writeError) throw extra.writeError;
      if (value === null) delete files[key];
      else files[key] = value;
      return null;
    },
  });
  return { host, writes, files };
}

describe("stored data with the host", () => {
  it("reads every key once and answers them before any store asks", async () => {
    const { host } = hostWithFiles({ [STORAGE_KEYS.baudRate]: "19200", [STORAGE_KEYS.jobHistory]: "[]" });
    await loadStoredData(host.call, false);
    expect(readKey(STORAGE_KEYS.baudRate)).toBe("19200");
    expect(readKey(STORAGE_KEYS.jobHistory)).toBe("[]");
    expect(readKey(STORAGE_KEYS.settings)).toBeNull();
    expect(host.commands()).toEqual(["read_stored_data"]);
  });

  it("copies keys found only in local storage into files, once, and lets files win", async () => {
    localStorage.setItem(STORAGE_KEYS.savedLabels, '[{"id":"old"}]');
    localStorage.setItem(STORAGE_KEYS.settings, '{"density":3}');
    localStorage.setItem(STORAGE_KEYS.lastDevice, "");
    const { host, files } = hostWithFiles({ [STORAGE_KEYS.settings]: '{"density":12}' });
    await loadStoredData(host.call, false);
    expect(host.argsOf("write_stored_key")).toEqual([{ key: STORAGE_KEYS.savedLabels, value: '[{"id":"old"}]' }]);
    expect(files[STORAGE_KEYS.savedLabels]).toBe('[{"id":"old"}]');
    expect(readKey(STORAGE_KEYS.savedLabels)).toBe('[{"id":"old"}]');
    expect(readKey(STORAGE_KEYS.settings)).toBe('{"density":12}');
    // Copied keys leave local storage, so a file removed later is not brought back.
    expect(localStorage.getItem(STORAGE_KEYS.savedLabels)).toBeNull();
    expect(localStorage.getItem(STORAGE_KEYS.settings)).toBe('{"density":3}');
  });

  it("tells once which part was kept aside and does not copy an older value over it", async () => {
    localStorage.setItem(STORAGE_KEYS.savedLabels, '[{"id":"older"}]');
    const { host } = hostWithFiles({}, { broken: [{ key: STORAGE_KEYS.savedLabels, keptAs: "tarvik_saved_custom_labels.json.broken-20261215T194800Z", reason: "not JSON" }] });
    await loadStoredData(host.call, false);
    expect(problems()).toEqual([
      "Could not read your saved labels (not JSON), so the library starts from its examples. The file was kept as /home/u/.local/share/tarvik-print/data/tarvik_saved_custom_labels.json.broken-20261215T194800Z.",
    ]);
    expect(readKey(STORAGE_KEYS.savedLabels)).toBeNull();
    expect(host.commands()).toEqual(["read_stored_data"]);
  });

  it("writes one key at a time, in order, sending only the latest of values that queue up", async () => {
    const pending: { key: string; value: string | null; answer: () => void }[] = [];
    const host = fakeHost({
      read_stored_data: () => ({ folder: "/d", values: {}, broken: [] }),
      write_stored_key: (args) =>
        new Promise((resolve) => pending.push({ key: args.key as string, value: args.value as string | null, answer: () => resolve(null) })),
    });
    await loadStoredData(host.call, false);
    const sent = () => pending.map((p) => `${p.key}=${String(p.value)}`);
    const first = writeKey(STORAGE_KEYS.baudRate, "1");
    const second = writeKey(STORAGE_KEYS.baudRate, "2");
    const third = writeKey(STORAGE_KEYS.baudRate, "3");
    const removed = removeKey(STORAGE_KEYS.lastDevice);
    await settle();
    // Another key does not wait; the same key waits for its first write to answer.
    expect(sent()).toEqual([`${STORAGE_KEYS.baudRate}=1`, `${STORAGE_KEYS.lastDevice}=null`]);
    expect(readKey(STORAGE_KEYS.baudRate)).toBe("3");
    pending[0].answer();
    expect(await first).toBe(true);
    await settle();
    expect(sent()).toEqual([`${STORAGE_KEYS.baudRate}=1`, `${STORAGE_KEYS.lastDevice}=null`, `${STORAGE_KEYS.baudRate}=3`]);
    pending[1].answer();
    pending[2].answer();
    expect(await Promise.all([second, third, removed])).toEqual([true, true, true]);
  });

  it("a failed write answers false, keeps the value in memory and shows the system's text until a write succeeds", async () => {
    const files: Record<string, string> = {};
    let error: string | null = "Cannot write /d/tarvik_desktop_app_settings.json: Read-only file system";
    const host = fakeHost({
      read_stored_data: () => ({ folder: "/d", values: {}, broken: [] }),
      write_stored_key: (args) => {
        if (error) throw error;
        files[args.key as string] = args.value as string;
        return null;
      },
    });
    await loadStoredData(host.call, false);
    expect(await writeKey(STORAGE_KEYS.settings, '{"density":4}')).toBe(false);
    expect(readKey(STORAGE_KEYS.settings)).toBe('{"density":4}');
    expect(problems()).toEqual([
      'Could not save the settings: Cannot write /d/tarvik_desktop_app_settings.json: Read-only file system. Your changes are kept while the studio is open; use "Export Backup" in Settings to keep a copy.',
    ]);
    error = null;
    expect(await writeKey(STORAGE_KEYS.settings, '{"density":5}')).toBe(true);
    expect(problems()).toEqual([]);
  });

  it("when the files cannot be read, nothing is written over them", async () => {
    const host = fakeHost({ read_stored_data: () => Promise.reject("Cannot read folder /d: Permission denied") });
    await loadStoredData(host.call, false);
    expect(await writeKey(STORAGE_KEYS.jobHistory, "[]")).toBe(false);
    expect(readKey(STORAGE_KEYS.jobHistory)).toBe("[]");
    expect(host.commands()).toEqual(["read_stored_data"]);
    expect(problems()).toEqual([
      "Could not read the studio's stored data: Cannot read folder /d: Permission denied. Nothing is written until the studio is started again, so the files stay as they are.",
      "Could not save the print history: the stored data could not be read at start-up. Your changes are kept while the studio is open; use \"Export Backup\" in Settings to keep a copy.",
    ]);
  });
});

describe("stored data in a browser preview", () => {
  it("keeps using local storage and never calls a host", async () => {
    const host = fakeHost({});
    localStorage.setItem(STORAGE_KEYS.baudRate, "38400");
    await loadStoredData(host.call, true);
    expect(readKey(STORAGE_KEYS.baudRate)).toBe("38400");
    expect(await writeKey(STORAGE_KEYS.baudRate, "9600")).toBe(true);
    expect(localStorage.getItem(STORAGE_KEYS.baudRate)).toBe("9600");
    expect(host.commands()).toEqual([]);
  });
});
