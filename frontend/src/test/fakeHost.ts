import { vi } from "vitest";
import type { PrinterDevice } from "../bridge/types";
import { readCsvBytes } from "../hostRules/csv";

export type Handler = (args: Record<string, unknown>) => unknown;

/**
 * A stand-in for the host's command table: each command answers through its handler
 * (a thrown value becomes the rejection text); unknown commands reject as the host does.
 */
export function fakeHost(handlers: Record<string, Handler> = {}) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  const call = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    calls.push({ command, args });
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return handler(args);
  });
  return {
    handlers,
    calls,
    call: call as unknown as <T>(command: string, args?: Record<string, unknown>) => Promise<T>,
    commands: () => calls.map((c) => c.command),
    argsOf: (command: string) => calls.filter((c) => c.command === command).map((c) => c.args),
    /** Installs the fake as the page's global invoke, as the desktop host does. */
    install() {
      (globalThis as { invoke?: unknown }).invoke = call;
      return this;
    },
  };
}

/**
 * `read_data_file` for CSV files, answered by the browser preview's reader, which
 * csv.host.test.ts holds to the host's: what the dialog gets from a host for the file.
 */
export const readCsvFile: Handler = (args) => {
  const name = String(args.name);
  const bytes = Uint8Array.from(atob(String(args.data)), (c) => c.charCodeAt(0));
  const read = readCsvBytes(bytes.buffer);
  if (!read.ok) throw `${name}: ${read.error}`;
  return { kind: "csv", encoding: read.encoding, sheets: [], sheet: null, columns: read.data.columns, rows: read.data.rows };
};

export function device(overrides: Partial<PrinterDevice> & { id: string }): PrinterDevice {
  return {
    name: overrides.id,
    detail: "",
    deviceType: "spooler",
    isLikelyPrinter: false,
    portName: null,
    printerName: null,
    jobCount: null,
    isRecommended: false,
    category: "thermal",
    status: "ready",
    ...overrides,
  };
}

/** Lets queued promise continuations run. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
