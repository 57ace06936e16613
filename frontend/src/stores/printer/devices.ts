import { errorText } from "../../bridge/invoke";
import { previewDevices, previewDiagnostic } from "../../bridge/preview";
import type { ConnectionDiagnostic, PrinterDevice, PrinterIdentity, PrinterModel, PrinterStatus, QueueJob } from "../../bridge/types";
import { checkPrinterAddress } from "../../hostRules/printerAddress";
import { DEFAULT_TCP_PORT, buildPrintTarget, queuePrinterName } from "../printTarget";
import { identityText, needsDetection, printerArgument, printerModelOf, withIdentity } from "../printerModel";
import { STORAGE_KEYS, readKey, removeKey, writeJson, writeKey } from "../storage";
import { type PrinterStoreDeps, delay } from "./deps";
import type { PrinterNotices, SetPart } from "./notices";
import { keepPrinterModel, loadConnectedDevice, parseStoredBaudRate } from "./rememberedDevice";

export type NetworkAddOutcome =
  | { kind: "refused"; error: string }
  | { kind: "reached"; device: PrinterDevice }
  | { kind: "unreached"; device: PrinterDevice; reason: string };

/** Finding printers, probing them, and the one connected and remembered. */
export interface PrinterDevices {
  discoveredDevices: PrinterDevice[];
  connectedDevice: PrinterDevice | null;
  baudRate: number;
  isScanning: boolean;
  isConnecting: boolean;
  isProbing: boolean;
  diagnostic: ConnectionDiagnostic | null;
  /** The id of the device `diagnostic` was found for; null before any probe of it. */
  diagnosticFor: string | null;
  /** The printer's own status, asked after a probe that reached a TCP or serial printer; null until it answers. */
  printerStatus: PrinterStatus | null;
  activeQueueJobs: QueueJob[];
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
  clearPrinterQueue: (printerName?: string) => Promise<void>;
  setBaudRate: (rate: number) => void;
  disconnect: () => void;
  installPrinterDriver: () => Promise<void>;
  /** The user's own choice of language or resolution for the connected printer; detection leaves it alone after. */
  setPrinterModel: (model: Partial<PrinterModel>) => void;
  /**
   * Asks the printer (or reads its queue) for its language and resolution and keeps what it said. On its
   * own (`byHand` false) it leaves a choice the user made alone; the Detect button overrides it.
   */
  detectPrinterModel: (byHand?: boolean) => Promise<PrinterIdentity | null>;
  /** Answers once the remembered device and baud rate so far are kept: true, or false when a write failed. */
  persisted: () => Promise<boolean>;
}

const NO_PORTS_TEXT = "No printer or COM ports found. Make sure Bluetooth or USB is active.";

/** The order a first start tries devices in: recommended ones, then likely printers, then the rest. */
export function automaticOrder(devices: PrinterDevice[]): PrinterDevice[] {
  const recommended = devices.filter((d) => d.isRecommended);
  const likely = devices.filter((d) => !d.isRecommended && d.isLikelyPrinter);
  const rest = devices.filter((d) => !d.isRecommended && !d.isLikelyPrinter);
  return [...recommended, ...likely, ...rest];
}

type DevicesState = PrinterDevices & PrinterNotices;

export function createPrinterDevices(
  set: SetPart<DevicesState>,
  get: () => DevicesState,
  deps: Pick<PrinterStoreDeps, "call" | "isPreview" | "message" | "previewDelayMs">,
): PrinterDevices {
  // A status answer belongs to the probe that asked for it; a later probe (another
  // device, another baud rate) makes it stale.
  let probeRun = 0;
  let deviceWrite = Promise.resolve(true);
  let baudWrite = Promise.resolve(true);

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
    isProbing: false,
    diagnostic: null,
    diagnosticFor: null,
    printerStatus: null,
    activeQueueJobs: [],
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

    setBaudRate: (rate) => {
      set({ baudRate: rate });
      baudWrite = writeKey(STORAGE_KEYS.baudRate, String(rate));
    },

    disconnect: () => {
      set({ connectedDevice: null });
      deviceWrite = removeKey(STORAGE_KEYS.lastDevice);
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

    persisted: async () => (await Promise.all([deviceWrite, baudWrite])).every(Boolean),
  };
}
