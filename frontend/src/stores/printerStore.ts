import { create } from "zustand";
import { callHost, errorText, isWebPreview } from "../bridge/invoke";
import { BUNDLED_FONTS, PREVIEW_SCAN_DELAY_MS, previewDevices, previewDiagnostic } from "../bridge/preview";
import type {
  ConnectionDiagnostic,
  FontFamily,
  PrintProgress,
  PrinterDevice,
  PrinterIdentity,
  PrinterModel,
  PrinterStatus,
  QueueJob,
  PreviewedImage,
  RenderedElements,
  RenderedLabel,
} from "../bridge/types";
import type { ImageElement, LabelDocument, PrintOptions } from "../labels/types";
import { messageBox } from "../widgets/systemBoxes";
import { playPrintChime } from "./chime";
import { buildHistoryRecord } from "./historyRecord";
import { newId } from "./ids";
import { type NewPrintJob, type PrintBatch, useJobHistoryStore } from "./jobHistoryStore";
import { PROGRESS_POLL_MS, labelsSentIn } from "./printRun";
import { checkPrinterAddress } from "../hostRules/printerAddress";
import { DEFAULT_TCP_PORT, buildPrintTarget, queuePrinterName } from "./printTarget";
import {
  identityText,
  isDotsPerMm,
  isPrinterLanguage,
  modelArgument,
  needsDetection,
  printerArgument,
  printerModelOf,
  withIdentity,
} from "./printerModel";
import { useSettingsStore } from "./settingsStore";
import { STORAGE_KEYS, isPlainObject, readJson, readKey, removeKey, writeJson, writeKey } from "./storage";

const withValues = (record: NewPrintJob, values: Record<string, string> | undefined): NewPrintJob =>
  values && Object.keys(values).length ? { ...record, values } : record;

export const DEFAULT_BAUD_RATE = 9600;

export type NetworkAddOutcome =
  | { kind: "refused"; error: string }
  | { kind: "reached"; device: PrinterDevice }
  | { kind: "unreached"; device: PrinterDevice; reason: string };

/** A print under way: the id the host knows it by, and its last reported progress. */
export interface ActiveRun {
  jobId: string;
  deviceName: string;
  progress: PrintProgress | null;
}

export interface PrinterState {
  discoveredDevices: PrinterDevice[];
  connectedDevice: PrinterDevice | null;
  baudRate: number;
  isScanning: boolean;
  isConnecting: boolean;
  isPrinting: boolean;
  isProbing: boolean;
  diagnostic: ConnectionDiagnostic | null;
  /** The id of the device `diagnostic` was found for; null before any probe of it. */
  diagnosticFor: string | null;
  /** The printer's own status, asked after a probe that reached a TCP or serial printer; null until it answers. */
  printerStatus: PrinterStatus | null;
  activeQueueJobs: QueueJob[];
  lastError: string | null;
  lastSuccessMessage: string | null;
  /** The document or run being printed, while it goes on. */
  activeRun: ActiveRun | null;
  /** True while the printer is asked which language and resolution it has. */
  isIdentifying: boolean;
  /** What the last detection found, in words; null before one. */
  identityNote: string | null;

  scanDevices: () => Promise<void>;
  autoDetectPrinter: () => Promise<PrinterDevice | null>;
  openBluetoothSettings: () => Promise<void>;
  connectToDevice: (device: PrinterDevice) => void;
  addTcpPrinter: (address: string, port?: number, displayName?: string) => Promise<boolean>;
  /** Adds and connects a network printer, saying whether a probe reached it; an address that can be no printer's adds nothing. */
  addNetworkPrinter: (address: string, port?: number) => Promise<NetworkAddOutcome>;
  probeDevice: (device?: PrinterDevice) => Promise<ConnectionDiagnostic | null>;
  /** Asks a TCP or serial printer for its status byte; null for a spooler queue, in web preview or when asking fails. */
  queryPrinterStatus: (device: PrinterDevice) => Promise<PrinterStatus | null>;
  fetchQueue: (printerName?: string) => Promise<QueueJob[]>;
  setBaudRate: (rate: number) => void;
  disconnect: () => void;
  testPrint: () => Promise<void>;
  feedLabel: () => Promise<void>;
  clearPrinterQueue: (printerName?: string) => Promise<void>;
  printDocument: (document: LabelDocument, options?: PrintOptions, values?: Record<string, string>) => Promise<void>;
  /** One label per row of data, sent as one job; one history entry for the run. */
  printBatch: (document: LabelDocument, options: PrintOptions | undefined, batch: PrintBatch) => Promise<void>;
  printRawBase64: (base64: string) => Promise<void>;
  /**
   * The label exactly as the printer (by default the connected one) will print it; null in web preview
   * (no host to render). Rejects with the host's text.
   */
  renderDocument: (document: LabelDocument, options?: PrintOptions, printer?: PrinterModel) => Promise<RenderedLabel | null>;
  /** The dots an image element prints, from the host; null in a browser preview (no host). */
  previewImage: (element: ImageElement) => Promise<PreviewedImage | null>;
  /** Each element's printed dots on their own, at `printer`'s resolution; null without a host. */
  renderElements: (document: LabelDocument, printer: PrinterModel) => Promise<RenderedElements | null>;
  /** The typefaces text can be drawn in: the bundled ones first, then the system's; only the bundled ones in web preview. */
  listFonts: () => Promise<FontFamily[]>;
  installPrinterDriver: () => Promise<void>;
  /** Asks the host to stop the print under way at its next label; the print then fails with the host's text. */
  cancelPrint: () => Promise<void>;
  /** The user's own choice of language or resolution for the connected printer; detection leaves it alone after. */
  setPrinterModel: (model: Partial<PrinterModel>) => void;
  /**
   * Asks the printer (or reads its queue) for its language and resolution and keeps what it said. On its
   * own (`byHand` false) it leaves a choice the user made alone; the Detect button overrides it.
   */
  detectPrinterModel: (byHand?: boolean) => Promise<PrinterIdentity | null>;
  clearError: () => void;
  clearSuccessMessage: () => void;
  /** Answers once the remembered device and baud rate so far are kept: true, or false when a write failed. */
  persisted: () => Promise<boolean>;
}

/** What the store reaches outside itself; tests swap these. */
export interface PrinterStoreDeps {
  call: <T>(command: string, args?: Record<string, unknown>) => Promise<T>;
  isPreview: () => boolean;
  /** Adds the history entry; answers once it is kept (or could not be). */
  addHistory: (job: NewPrintJob) => unknown;
  soundOn: () => boolean;
  chime: () => void;
  message: (text: string) => void;
  previewDelayMs: number;
  progressPollMs: number;
}

const defaultDeps = (): PrinterStoreDeps => ({
  call: callHost,
  isPreview: isWebPreview,
  addHistory: (job) => {
    const history = useJobHistoryStore.getState();
    history.addJob(job);
    return history.persisted();
  },
  soundOn: () => useSettingsStore.getState().soundFeedback,
  chime: playPrintChime,
  message: messageBox,
  previewDelayMs: PREVIEW_SCAN_DELAY_MS,
  progressPollMs: PROGRESS_POLL_MS,
});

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

function loadConnectedDevice(): PrinterDevice | null {
  const stored = readJson(STORAGE_KEYS.lastDevice);
  return stored ? readRememberedDevice(stored.value) : null;
}

/** The leading decimal integer of the stored text; 9600 when there is none or it is 0. */
export function parseStoredBaudRate(text: string | null): number {
  const match = text === null ? null : /^\s*(\d+)/.exec(text);
  const rate = match ? Number.parseInt(match[1], 10) : 0;
  return rate > 0 ? rate : DEFAULT_BAUD_RATE;
}

const NO_PORTS_TEXT = "No printer or COM ports found. Make sure Bluetooth or USB is active.";

/** The order a first start tries devices in: recommended ones, then likely printers, then the rest. */
export function automaticOrder(devices: PrinterDevice[]): PrinterDevice[] {
  const recommended = devices.filter((d) => d.isRecommended);
  const likely = devices.filter((d) => !d.isRecommended && d.isLikelyPrinter);
  const rest = devices.filter((d) => !d.isRecommended && !d.isLikelyPrinter);
  return [...recommended, ...likely, ...rest];
}

// The host's device lists know nothing of the printer's language; what was
// detected or chosen for the same device is kept.
function keepPrinterModel(device: PrinterDevice, remembered: PrinterDevice | null): PrinterDevice {
  if (!remembered || remembered.id !== device.id || remembered.language === undefined) return device;
  const kept: PrinterDevice = { ...device, language: remembered.language, dotsPerMm: printerModelOf(remembered).dotsPerMm };
  if (remembered.printerModelByHand) kept.printerModelByHand = true;
  return kept;
}

function decodeBase64(text: string): number[] {
  const binary = atob(text);
  return Array.from(binary, (ch) => ch.charCodeAt(0));
}

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function createPrinterStore(overrides: Partial<PrinterStoreDeps> = {}) {
  const deps: PrinterStoreDeps = { ...defaultDeps(), ...overrides };
  // A status answer belongs to the probe that asked for it; a later probe (another
  // device, another baud rate) makes it stale.
  let probeRun = 0;
  let deviceWrite = Promise.resolve(true);
  let baudWrite = Promise.resolve(true);

  return create<PrinterState>()((set, get) => {
    // Asks the host how far the run is until the returned stop is called; one
    // question at a time, so a slow answer never piles up more.
    const watchRun = (jobId: string, deviceName: string): (() => void) => {
      let stopped = false;
      set({ activeRun: { jobId, deviceName, progress: null } });
      const poll = async () => {
        while (!stopped) {
          await delay(deps.progressPollMs);
          if (stopped || deps.isPreview()) return;
          try {
            const progress = await deps.call<PrintProgress | null>("get_print_progress", { jobId });
            const run = get().activeRun;
            if (!stopped && progress && run?.jobId === jobId) set({ activeRun: { ...run, progress } });
          } catch {
            // A progress question that fails changes nothing; the print answers for itself.
          }
        }
      };
      void poll();
      return () => {
        stopped = true;
        if (get().activeRun?.jobId === jobId) set({ activeRun: null });
      };
    };

    /** The network entry put first in the list and connected, with the probe that was waited for. */
    const addTcp = async (ip: string, port: number, displayName?: string) => {
      const name = displayName?.trim() || `Network Printer (${ip}:${port})`;
      const entry: PrinterDevice = {
        id: `tcp-${ip}-${port}`,
        name,
        detail: `TCP/IP Network Port ${port} • Raw Socket`,
        deviceType: "tcp",
        isLikelyPrinter: true,
        ip,
        port,
        status: "ready",
        category: "thermal",
        isRecommended: true,
      };
      set({ discoveredDevices: [entry, ...get().discoveredDevices.filter((d) => d.id !== entry.id)] });
      get().connectToDevice(entry);
      const diagnostic = await get().probeDevice(entry);
      return { entry, diagnostic };
    };

    return {
      discoveredDevices: [],
      connectedDevice: loadConnectedDevice(),
      baudRate: parseStoredBaudRate(readKey(STORAGE_KEYS.baudRate)),
      isScanning: false,
      isConnecting: false,
      isPrinting: false,
      isProbing: false,
      diagnostic: null,
      diagnosticFor: null,
      printerStatus: null,
      activeQueueJobs: [],
      lastError: null,
      lastSuccessMessage: null,
      activeRun: null,
      isIdentifying: false,
      identityNote: null,

      scanDevices: async () => {
        set({ isScanning: true, lastError: null });
        try {
          let devices: PrinterDevice[];
          if (deps.isPreview()) {
            await delay(deps.previewDelayMs);
            devices = previewDevices();
            set({ discoveredDevices: devices, lastError: null });
            return;
          }
          devices = await deps.call<PrinterDevice[]>("list_printer_devices");
          set({ discoveredDevices: devices, lastError: devices.length === 0 ? NO_PORTS_TEXT : null });
          const connected = get().connectedDevice;
          if (!connected) {
            // Only a device that answered is chosen: a port that merely exists is no printer.
            for (const candidate of automaticOrder(devices)) {
              let reached = false;
              try {
                const found = await deps.call<ConnectionDiagnostic>("probe_printer_connection", {
                  target: buildPrintTarget(candidate, "first-word", get().baudRate),
                });
                reached = found?.reachable === true;
              } catch {
                reached = false;
              }
              if (get().connectedDevice) break;
              if (reached) {
                get().connectToDevice(candidate);
                break;
              }
            }
          } else {
            // A fresh record for the same device replaces the remembered one; one that is gone stays connected.
            const fresh = devices.find((d) => d.id === connected.id);
            if (fresh) set({ connectedDevice: keepPrinterModel(fresh, connected) });
          }
        } catch (error) {
          set({ lastError: `Failed to scan devices: ${errorText(error)}` });
        } finally {
          set({ isScanning: false });
        }
      },

      autoDetectPrinter: async () => {
        set({ isConnecting: true, lastError: null });
        try {
          if (deps.isPreview()) {
            const device = previewDevices()[0];
            get().connectToDevice(device);
            set({ lastSuccessMessage: `Auto-connected to ${device.name}!` });
            return device;
          }
          const device = await deps.call<PrinterDevice>("auto_detect_printer");
          get().connectToDevice(device);
          set({ lastSuccessMessage: `⚡ Auto-connected to ${device.name}! Ready to print.` });
          return device;
        } catch (error) {
          set({ lastError: `Auto-detect failed: ${errorText(error)}` });
          return null;
        } finally {
          set({ isConnecting: false });
        }
      },

      openBluetoothSettings: async () => {
        if (deps.isPreview()) {
          deps.message("Opening Bluetooth Settings (Web Preview)");
          return;
        }
        try {
          await deps.call("open_bluetooth_settings");
        } catch (error) {
          set({ lastError: `Failed to open Bluetooth settings: ${errorText(error)}` });
        }
      },

      connectToDevice: (chosen) => {
        const device = keepPrinterModel(chosen, get().connectedDevice);
        set({ connectedDevice: device, lastError: null, diagnostic: null, diagnosticFor: null, printerStatus: null, identityNote: null });
        deviceWrite = writeJson(STORAGE_KEYS.lastDevice, device);
        void get().probeDevice(device);
        if (device.deviceType === "spooler") void get().fetchQueue(device.printerName || device.name);
        if (needsDetection(device) && !deps.isPreview()) void get().detectPrinterModel(false);
      },

      setPrinterModel: (model) => {
        const device = get().connectedDevice;
        if (!device) return;
        const current = printerModelOf(device);
        const next: PrinterDevice = {
          ...device,
          language: model.language ?? current.language,
          dotsPerMm: model.dotsPerMm ?? current.dotsPerMm,
          printerModelByHand: true,
        };
        set({ connectedDevice: next });
        deviceWrite = writeJson(STORAGE_KEYS.lastDevice, next);
      },

      detectPrinterModel: async (byHand = true) => {
        const device = get().connectedDevice;
        if (!device || deps.isPreview()) return null;
        set({ isIdentifying: true });
        try {
          const identity = await deps.call<PrinterIdentity>("identify_printer", {
            target: buildPrintTarget(device, "first-word", get().baudRate),
          });
          const now = get().connectedDevice;
          // Another printer was chosen meanwhile, or the user chose by hand while it was asked.
          if (!now || now.id !== device.id || (!byHand && now.printerModelByHand)) return identity;
          const next = withIdentity(now, identity);
          if (byHand) delete next.printerModelByHand;
          set({ connectedDevice: next, identityNote: identityText(identity) });
          deviceWrite = writeJson(STORAGE_KEYS.lastDevice, next);
          return identity;
        } catch (error) {
          set({ identityNote: `Detection failed: ${errorText(error)}` });
          return null;
        } finally {
          set({ isIdentifying: false });
        }
      },

      addNetworkPrinter: async (address, port = DEFAULT_TCP_PORT) => {
        const checked = checkPrinterAddress(address);
        if (!checked.ok) return { kind: "refused", error: checked.error };
        const { entry, diagnostic } = await addTcp(checked.address, port);
        if (diagnostic?.reachable) return { kind: "reached", device: entry };
        return { kind: "unreached", device: entry, reason: diagnostic?.error || diagnostic?.statusText || "no answer" };
      },

      addTcpPrinter: async (address, port = DEFAULT_TCP_PORT, displayName) => {
        const checked = checkPrinterAddress(address);
        if (!checked.ok) return false;
        const { diagnostic } = await addTcp(checked.address, port, displayName);
        return diagnostic?.reachable === true;
      },

      probeDevice: async (device) => {
        const target = device ?? get().connectedDevice;
        if (!target) return null;
        const run = ++probeRun;
        set({ isProbing: true, printerStatus: null });
        let diagnostic: ConnectionDiagnostic;
        try {
          if (deps.isPreview()) {
            diagnostic = previewDiagnostic(target);
          } else {
            diagnostic = await deps.call<ConnectionDiagnostic>("probe_printer_connection", {
              target: buildPrintTarget(target, "first-word", get().baudRate),
            });
          }
        } catch (error) {
          diagnostic = { reachable: false, jobCount: 0, statusText: "Health check failed", error: errorText(error) };
        }
        set({ diagnostic, diagnosticFor: target.id, isProbing: false });
        // Not waited for: a printer without the status command takes a second to say nothing.
        if (diagnostic.reachable && !deps.isPreview()) {
          void get()
            .queryPrinterStatus(target)
            .then((printerStatus) => {
              if (run === probeRun) set({ printerStatus });
            });
        }
        return diagnostic;
      },

      queryPrinterStatus: async (device) => {
        if (deps.isPreview()) return null;
        const target = buildPrintTarget(device, "first-word", get().baudRate);
        if (target.type === "spooler") return null;
        try {
          return await deps.call<PrinterStatus>("query_printer_status", { target, ...printerArgument(device) });
        } catch {
          // The probe's own result already tells why a printer cannot be reached.
          return null;
        }
      },

      fetchQueue: async (printerName) => {
        const name = queuePrinterName(printerName, get().connectedDevice);
        if (!name) return [];
        if (deps.isPreview()) {
          set({ activeQueueJobs: [] });
          return [];
        }
        try {
          const jobs = await deps.call<QueueJob[]>("get_printer_queue", { printerName: name });
          set({ activeQueueJobs: jobs });
          return jobs;
        } catch {
          return [];
        }
      },

      setBaudRate: (rate) => {
        set({ baudRate: rate });
        baudWrite = writeKey(STORAGE_KEYS.baudRate, String(rate));
      },

      disconnect: () => {
        set({ connectedDevice: null });
        deviceWrite = removeKey(STORAGE_KEYS.lastDevice);
      },

      testPrint: async () => {
        const device = get().connectedDevice;
        if (!device) {
          set({ lastError: "No printer selected. Please select a port or printer first." });
          return;
        }
        set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
        try {
          await deps.call("test_print", {
            target: buildPrintTarget(device, "whole-name", get().baudRate),
            ...printerArgument(device),
          });
          set({ lastSuccessMessage: `Test label sent successfully to ${device.name}!` });
        } catch (error) {
          set({ lastError: `Test print failed: ${errorText(error)}` });
        } finally {
          set({ isPrinting: false });
        }
      },

      feedLabel: async () => {
        const device = get().connectedDevice;
        if (!device) {
          set({ lastError: "No printer selected." });
          return;
        }
        set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
        try {
          await deps.call("feed_label", {
            target: buildPrintTarget(device, "first-word", get().baudRate),
            ...printerArgument(device),
          });
          set({ lastSuccessMessage: `Fed 1 label / calibrated gap sensor on ${device.name}` });
        } catch (error) {
          set({ lastError: `Feed failed: ${errorText(error)}` });
        } finally {
          set({ isPrinting: false });
        }
      },

      clearPrinterQueue: async (printerName) => {
        const name = queuePrinterName(printerName, get().connectedDevice);
        if (!name) return;
        try {
          await deps.call("clear_printer_jobs", { printerName: name });
        } catch (error) {
          set({ lastError: `Failed to clear print queue: ${errorText(error)}` });
          return;
        }
        set({ lastSuccessMessage: `Cleared all stuck print jobs for ${name}` });
        await get().scanDevices();
      },

      printDocument: async (document, options, values) => {
        const device = get().connectedDevice;
        if (!device) {
          set({ lastError: "No printer connected. Select a printer from the dashboard." });
          return;
        }
        set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
        const jobId = newId();
        const stopWatching = watchRun(jobId, device.name);
        try {
          try {
            await deps.call("print_document", {
              target: buildPrintTarget(device, "whole-name", get().baudRate),
              document,
              options: options ?? null,
              ...(values && Object.keys(values).length ? { values } : {}),
              jobId,
              ...printerArgument(device),
            });
          } catch (error) {
            const text = errorText(error);
            set({ lastError: `Print error: ${text}` });
            await deps.addHistory(withValues(buildHistoryRecord(document, options, device, { status: "failed", errorMessage: text }), values));
            throw text;
          }
          set({ lastSuccessMessage: `Printed successfully to ${device.name}!` });
          if (deps.soundOn()) deps.chime();
          await deps.addHistory(withValues(buildHistoryRecord(document, options, device, { status: "success" }), values));
        } finally {
          stopWatching();
          set({ isPrinting: false });
        }
      },

      printBatch: async (document, options, batch) => {
        const device = get().connectedDevice;
        if (!device) {
          set({ lastError: "No printer connected. Select a printer from the dashboard." });
          return;
        }
        const record = (outcome: Parameters<typeof buildHistoryRecord>[3]): NewPrintJob => {
          const job = buildHistoryRecord(document, options, device, outcome);
          return {
            ...job,
            title: batch.count != null ? `${job.title} × ${String(batch.count)} numbered` : `${job.title} × ${String(batch.rows.length)} rows`,
            batch: { ...batch, options: options ?? undefined },
          };
        };
        set({ isPrinting: true, lastError: null, lastSuccessMessage: null });
        const jobId = newId();
        const stopWatching = watchRun(jobId, device.name);
        try {
          try {
            await deps.call("print_batch", {
              target: buildPrintTarget(device, "whole-name", get().baudRate),
              document,
              options: options ?? null,
              ...(batch.count != null ? { count: batch.count } : { rows: batch.rows }),
              serial: batch.serial,
              quantityColumn: batch.quantityColumn,
              ...(batch.values && Object.keys(batch.values).length ? { values: batch.values } : {}),
              jobId,
              ...printerArgument(device),
            });
          } catch (error) {
            const text = errorText(error);
            set({ lastError: `Print error: ${text}` });
            // A run cancelled or stopped part-way says how far it came, so the rest can be printed.
            const sent = labelsSentIn(text);
            await deps.addHistory({ ...record({ status: "failed", errorMessage: text }), ...(sent ? { labelsSent: sent.sent } : {}) });
            throw text;
          }
          set({ lastSuccessMessage: `Printed successfully to ${device.name}!` });
          if (deps.soundOn()) deps.chime();
          await deps.addHistory(record({ status: "success" }));
        } finally {
          stopWatching();
          set({ isPrinting: false });
        }
      },

      renderDocument: async (document, options, printer) => {
        if (deps.isPreview()) return null;
        return deps.call<RenderedLabel>("render_document", {
          document,
          options: options ?? null,
          ...(printer ? modelArgument(printer) : printerArgument(get().connectedDevice)),
        });
      },

      previewImage: async (element) => {
        if (deps.isPreview()) return null;
        return deps.call<PreviewedImage>("preview_image", { element });
      },

      renderElements: async (document, printer) => {
        if (deps.isPreview()) return null;
        return deps.call<RenderedElements>("render_elements", { document, ...modelArgument(printer) });
      },

      listFonts: async () => {
        if (deps.isPreview()) return BUNDLED_FONTS.map((f) => ({ ...f }));
        const answer = await deps.call<{ fonts?: unknown }>("list_fonts", {});
        return readFontList(answer?.fonts);
      },

      printRawBase64: async (base64) => {
        const device = get().connectedDevice;
        if (!device) {
          set({ lastError: "No printer connected." });
          return;
        }
        set({ isPrinting: true, lastError: null });
        try {
          const data = decodeBase64(base64);
          await deps.call("print_raw", { target: buildPrintTarget(device, "whole-name", get().baudRate), data });
          set({ lastSuccessMessage: `Print job delivered to ${device.name}!` });
        } catch (error) {
          set({ lastError: `Print failed: ${errorText(error)}` });
        } finally {
          set({ isPrinting: false });
        }
      },

      installPrinterDriver: async () => {
        if (deps.isPreview()) {
          deps.message("Driver installation is only available in the desktop app.");
          return;
        }
        set({ lastError: null });
        try {
          await deps.call("install_printer_driver");
          set({
            lastSuccessMessage:
              "Driver installer launched! Please follow the prompts to complete installation, then reconnect your printer.",
          });
        } catch (error) {
          set({ lastError: `Failed to launch installer: ${errorText(error)}` });
        }
      },

      cancelPrint: async () => {
        const run = get().activeRun;
        if (!run || deps.isPreview()) return;
        // Shown at once; the host stops at the next label and the print fails with its count.
        if (run.progress) set({ activeRun: { ...run, progress: { ...run.progress, cancelling: true } } });
        try {
          await deps.call("cancel_print", { jobId: run.jobId });
        } catch (error) {
          set({ lastError: `Cancel failed: ${errorText(error)}` });
        }
      },

      clearError: () => set({ lastError: null }),
      clearSuccessMessage: () => set({ lastSuccessMessage: null }),
      persisted: async () => (await Promise.all([deviceWrite, baudWrite])).every(Boolean),
    };
  });
}

export const usePrinterStore = createPrinterStore();

/** The host's font list, each family once, entries of another shape left out. */
export function readFontList(fonts: unknown): FontFamily[] {
  if (!Array.isArray(fonts)) return [];
  const seen = new Set<string>();
  const out: FontFamily[] = [];
  for (const f of fonts) {
    const family = isPlainObject(f) && typeof f.family === "string" ? f.family : "";
    if (family === "" || seen.has(family)) continue;
    seen.add(family);
    out.push({ family, bundled: (f as { bundled?: unknown }).bundled === true });
  }
  return out;
}
