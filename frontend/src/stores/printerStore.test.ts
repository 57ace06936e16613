import { deviceState } from "../connection/deviceState";
import { describe, expect, it, vi } from "vitest";
import type { PrinterDevice } from "../bridge/types";
import type { LabelDocument } from "../labels/types";
import { device, fakeHost, settle, type Handler } from "../test/fakeHost";
import type { NewPrintJob } from "./jobHistoryStore";
import { type PrinterStoreDeps, createPrinterStore } from "./printerStore";

const DEVICE_KEY = "tarvik_printer_last_device";
const BAUD_KEY = "tarvik_printer_baud_rate";

const REACHABLE = { reachable: true, jobCount: 0, statusText: "ok", error: null };

function setup(handlers: Record<string, Handler> = {}, deps: Partial<PrinterStoreDeps> = {}) {
  const host = fakeHost({
    probe_printer_connection: () => REACHABLE,
    get_printer_queue: () => [],
    ...handlers,
  });
  const history: NewPrintJob[] = [];
  const chime = vi.fn();
  const message = vi.fn();
  const store = createPrinterStore({
    call: host.call,
    isPreview: () => false,
    addHistory: (job) => history.push(job),
    soundOn: () => true,
    chime,
    message,
    previewDelayMs: 0,
    ...deps,
  });
  return { host, store, history, chime, message, s: () => store.getState() };
}

const spooler = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra", isLikelyPrinter: true, isRecommended: true, jobCount: 0 });
const serial = device({ id: "serial-/dev/ttyUSB0", name: "USB Serial", deviceType: "serial", portName: "/dev/ttyUSB0" });

describe("PrinterStore start values", () => {
  it.each([
    [null, 9600],
    ["", 9600],
    ["abc", 9600],
    ["0", 9600],
    ["-5", 9600],
    ["19200", 19200],
    ["115200 baud", 115200],
    [" 38400", 38400],
  ])("baud rate text %j gives %i", (text, rate) => {
    if (text !== null) localStorage.setItem(BAUD_KEY, text);
    expect(setup().s().baudRate).toBe(rate);
  });

  const bare = { id: "serial-COM3", name: "COM3" };
  it.each([
    ["an object", JSON.stringify(serial), serial],
    ["an array", "[]", null],
    ["null", "null", null],
    ["not JSON", "{", null],
    ["a record with only id and name", JSON.stringify(bare), bare],
    ["a record with null port and printer names", JSON.stringify({ ...serial, printerName: null, jobCount: null }), { ...serial, printerName: null, jobCount: null }],
    ["a record whose name is an object", JSON.stringify({ ...serial, name: { text: "USB Serial" } }), null],
    ["a record without a name", JSON.stringify({ id: "serial-COM3" }), null],
    ["a record whose id is a number", JSON.stringify({ ...serial, id: 7 }), null],
    ["a record whose deviceType is an array", JSON.stringify({ ...serial, deviceType: ["serial"] }), null],
    ["a record whose port is text", JSON.stringify({ ...bare, deviceType: "tcp", ip: "10.0.0.5", port: "9100" }), null],
    ["a record whose flags are text", JSON.stringify({ ...serial, isLikelyPrinter: "yes" }), null],
  ])("remembered device stored as %s", (_name, stored, expected) => {
    localStorage.setItem(DEVICE_KEY, stored);
    const { s } = setup();
    expect(s().connectedDevice).toEqual(expected);
    expect(s()).toMatchObject({ discoveredDevices: [], isScanning: false, diagnostic: null, activeQueueJobs: [], lastError: null });
  });
});

describe("scanDevices", () => {
  const nonPrinter = (id: string) => device({ id, category: "other", deviceType: "serial" });
  const likely = (id: string) => device({ id, isLikelyPrinter: true });
  const recommended = (id: string) => device({ id, isLikelyPrinter: true, isRecommended: true });

  it.each([
    ["a recommended entry", [likely("a"), recommended("b"), recommended("c")], "b"],
    ["a likely printer in third place", [nonPrinter("a"), nonPrinter("b"), likely("c"), likely("d")], "c"],
    ["only non-printers", [nonPrinter("a"), nonPrinter("b")], "a"],
  ])("with nothing connected connects %s", async (_name, list, expectedId) => {
    const { s, host } = setup({ list_printer_devices: () => list });
    await s().scanDevices();
    expect(s().connectedDevice?.id).toBe(expectedId);
    expect(s().discoveredDevices).toEqual(list);
    expect(JSON.parse(localStorage.getItem(DEVICE_KEY)!).id).toBe(expectedId);
    await settle();
    expect(host.commands()).toContain("probe_printer_connection");
  });

  it.each([
    ["the first reachable in order of preference", ["c"], "c"],
    ["a likely printer over a reachable non-printer", ["a", "d"], "d"],
    ["none when no probe reached any", [], undefined],
  ] as [string, string[], string | undefined][])("with nothing connected, a first start chooses only among devices the probe reached: %s", async (_name, answering, expectedId) => {
    const list = [nonPrinter("a"), nonPrinter("b"), likely("c"), likely("d")];
    const { s } = setup({
      list_printer_devices: () => list,
      probe_printer_connection: (args) => {
        const target = args.target as { printerName?: string; portName?: string };
        const id = target.printerName ?? target.portName;
        return { ...REACHABLE, reachable: answering.includes(id ?? "") };
      },
    });
    await s().scanDevices();
    expect(s().connectedDevice?.id).toBe(expectedId);
    if (expectedId === undefined) expect(localStorage.getItem(DEVICE_KEY)).toBeNull();
  });

  it("an empty list sets the no-ports message and keeps the connected device", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(serial));
    const { s } = setup({ list_printer_devices: () => [] });
    await s().scanDevices();
    expect(s().lastError).toBe("No printer or COM ports found. Make sure Bluetooth or USB is active.");
    expect(s().connectedDevice).toEqual(serial);
    expect(s().isScanning).toBe(false);
  });

  it("replaces the connected device by its fresh record without probing or persisting", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    const fresh = { ...spooler, jobCount: 3, status: "stuck" };
    const { s, host } = setup({ list_printer_devices: () => [recommended("other"), fresh] });
    await s().scanDevices();
    await settle();
    expect(s().connectedDevice).toEqual(fresh);
    expect(JSON.parse(localStorage.getItem(DEVICE_KEY)!)).toEqual(spooler);
    expect(host.commands()).toEqual(["list_printer_devices"]);
  });

  it("a rescan drops an added TCP entry from the list but keeps it connected and remembered", async () => {
    const { s } = setup({ list_printer_devices: () => [spooler] });
    await s().addTcpPrinter("10.1.1.1");
    await s().scanDevices();
    expect(s().discoveredDevices).toEqual([spooler]);
    expect(s().connectedDevice?.id).toBe("tcp-10.1.1.1-9100");
    expect(JSON.parse(localStorage.getItem(DEVICE_KEY)!).id).toBe("tcp-10.1.1.1-9100");
  });

  it("a failed scan keeps the old list and says why", async () => {
    let fail = false;
    const { s } = setup({
      list_printer_devices: () => {
        if (fail) throw "spooler gone";
        return [spooler];
      },
    });
    await s().scanDevices();
    fail = true;
    await s().scanDevices();
    expect(s().lastError).toBe("Failed to scan devices: spooler gone");
    expect(s().discoveredDevices).toEqual([spooler]);
    expect(s().isScanning).toBe(false);
  });
});

describe("actions that address a printer", () => {
  const named = device({ id: "serial-x", deviceType: "serial", name: "/dev/ttyS7 Label Printer" });

  it.each([
    ["probeDevice", "probe_printer_connection", "/dev/ttyS7"],
    ["feedLabel", "feed_label", "/dev/ttyS7"],
    ["testPrint", "test_print", "/dev/ttyS7 Label Printer"],
    ["printDocument", "print_document", "/dev/ttyS7 Label Printer"],
    ["printRawBase64", "print_raw", "/dev/ttyS7 Label Printer"],
  ] as const)("%s sends %s to port %j at the store's baud rate", async (action, command, portName) => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(named));
    localStorage.setItem(BAUD_KEY, "57600");
    const ok = () => null;
    const { s, host } = setup({ feed_label: ok, test_print: ok, print_document: ok, print_raw: ok });
    const doc: LabelDocument = { size: { name: "", width: 10, height: 10 }, elements: [] };
    if (action === "printDocument") await s().printDocument(doc);
    else if (action === "printRawBase64") await s().printRawBase64("QUJD");
    else await s()[action]();
    expect(host.argsOf(command)[0].target).toEqual({ type: "serial", portName, baudRate: 57600 });
  });

  it.each([
    ["testPrint", "test_print", "Test label sent successfully to Zebra!", "Test print failed: offline"],
    ["feedLabel", "feed_label", "Fed 1 label / calibrated gap sensor on Zebra", "Feed failed: offline"],
  ] as const)("%s reports success and failure", async (action, command, success, failure) => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    let fail = false;
    const { s } = setup({
      [command]: () => {
        if (fail) throw "offline";
        return null;
      },
    });
    s().clearSuccessMessage();
    await s()[action]();
    expect(s()).toMatchObject({ lastSuccessMessage: success, lastError: null, isPrinting: false });
    fail = true;
    await s()[action]();
    expect(s()).toMatchObject({ lastSuccessMessage: null, lastError: failure, isPrinting: false });
  });

  it.each([
    ["testPrint", "No printer selected. Please select a port or printer first."],
    ["feedLabel", "No printer selected."],
    ["printRawBase64", "No printer connected."],
  ] as const)("%s without a device says so and calls nothing", async (action, text) => {
    const { s, host } = setup();
    if (action === "printRawBase64") await s().printRawBase64("AA==");
    else await s()[action]();
    expect(s().lastError).toBe(text);
    expect(host.calls).toEqual([]);
  });

  it("printRawBase64 sends the decoded bytes and reports bad Base64 as a print failure", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    const { s, host } = setup({ print_raw: () => null });
    await s().printRawBase64("AP8K");
    expect(host.argsOf("print_raw")[0].data).toEqual([0, 255, 10]);
    expect(s().lastSuccessMessage).toBe("Print job delivered to Zebra!");
    await s().printRawBase64("not base64 at all!");
    expect(s().lastError).toMatch(/^Print failed: /);
    expect(host.argsOf("print_raw")).toHaveLength(1);
  });
});

describe("printDocument and the print history", () => {
  const doc = (name: string, width = 101.6, height = 152.4): LabelDocument => ({
    size: { name, width, height },
    elements: [{ id: "t", type: "text", x: 1, y: 1, content: "A", fontSize: "2", bold: false, width: 10, height: 4 }],
  });

  it.each([
    ["named size, 3 copies", doc("Shipping"), { copies: 3 }, "Shipping", 3, { width: 101.6, height: 152.4, name: "Shipping" }],
    ["unnamed size, no options", doc("", 101.6, 152.4), undefined, "101.6×152.4mm Label", 1, { width: 101.6, height: 152.4 }],
    ["unnamed size, 0 copies", doc("", 58, 40), { copies: 0 }, "58×40mm Label", 1, { width: 58, height: 40 }],
  ])("success with %s", async (_name, document, options, title, copies, size) => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    const { s, host, history, chime } = setup({ print_document: () => null });
    await s().printDocument(document, options);
    expect(host.argsOf("print_document")[0]).toEqual({
      target: { type: "spooler", printerName: "Zebra" },
      document,
      options: options ?? null,
      jobId: expect.any(String),
    });
    expect(s().lastSuccessMessage).toBe("Printed successfully to Zebra!");
    expect(chime).toHaveBeenCalledTimes(1);
    expect(history).toEqual([
      { title, printerName: "Zebra", printerType: "spooler", copies, size, elementsCount: 1, status: "success", document },
    ]);
    expect(s().isPrinting).toBe(false);
  });

  it("failure records a failed entry with the error, then rejects with the same text", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(serial));
    const { s, history, chime } = setup({
      print_document: () => {
        throw "Cannot open port '/dev/ttyUSB0': busy";
      },
    });
    const document = doc("Tag");
    await expect(s().printDocument(document)).rejects.toBe("Cannot open port '/dev/ttyUSB0': busy");
    expect(s().lastError).toBe("Print error: Cannot open port '/dev/ttyUSB0': busy");
    expect(history).toHaveLength(1);
    expect(history[0]).toMatchObject({
      status: "failed",
      errorMessage: "Cannot open port '/dev/ttyUSB0': busy",
      printerType: "serial",
      document,
    });
    expect(chime).not.toHaveBeenCalled();
    expect(s().isPrinting).toBe(false);
  });

  it("without a device writes nothing and does not fail", async () => {
    const { s, history, host } = setup();
    await expect(s().printDocument(doc("X"))).resolves.toBeUndefined();
    expect(s().lastError).toBe("No printer connected. Select a printer from the dashboard.");
    expect(history).toEqual([]);
    expect(host.calls).toEqual([]);
  });

  it("stays silent when sound feedback is off", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    const { s, chime } = setup({ print_document: () => null }, { soundOn: () => false });
    await s().printDocument(doc("X"));
    expect(chime).not.toHaveBeenCalled();
  });
});

describe("connecting, probing and queues", () => {
  it("connectToDevice remembers the device and starts a probe and, for a spooler, a queue read", async () => {
    const jobs = [{ id: 7, document_name: "Label Document", status: "Paused", pages: 1 }];
    const { s, host } = setup({ get_printer_queue: () => jobs });
    s().connectToDevice(spooler);
    expect(JSON.parse(localStorage.getItem(DEVICE_KEY)!)).toEqual(spooler);
    await settle();
    expect(host.argsOf("get_printer_queue")).toEqual([{ printerName: "Zebra" }]);
    expect(s().activeQueueJobs).toEqual(jobs);
    expect(s().diagnostic).toEqual(REACHABLE);

    s().connectToDevice(serial);
    await settle();
    expect(host.argsOf("get_printer_queue")).toHaveLength(1);
  });

  it("a failed probe becomes a 'Health check failed' diagnostic", async () => {
    const { s } = setup({
      probe_printer_connection: () => {
        throw "Invalid address: invalid socket address syntax";
      },
    });
    const result = await s().probeDevice(device({ id: "tcp", deviceType: "tcp", ip: "printer.local" }));
    const expected = { reachable: false, jobCount: 0, statusText: "Health check failed", error: "Invalid address: invalid socket address syntax" };
    expect(result).toEqual(expected);
    expect(s().diagnostic).toEqual(expected);
    expect(s().isProbing).toBe(false);
  });

  it("probeDevice and fetchQueue without a device change nothing", async () => {
    const { s, host } = setup();
    expect(await s().probeDevice()).toBeNull();
    expect(await s().fetchQueue()).toEqual([]);
    expect(host.calls).toEqual([]);
  });

  it("a failed queue read is silent and keeps the old list", async () => {
    const jobs = [{ id: 1, document_name: "a", status: "Paused", pages: 1 }];
    let fail = false;
    const { s } = setup({
      get_printer_queue: () => {
        if (fail) throw "gone";
        return jobs;
      },
    });
    await s().fetchQueue("Zebra");
    fail = true;
    expect(await s().fetchQueue("Zebra")).toEqual([]);
    expect(s().activeQueueJobs).toEqual(jobs);
    expect(s().lastError).toBeNull();
  });

  it("addTcpPrinter twice leaves one entry, first, and reports reachability", async () => {
    let reachable = true;
    const { s } = setup({
      list_printer_devices: () => [spooler],
      probe_printer_connection: () => ({ ...REACHABLE, reachable }),
    });
    await s().scanDevices();
    expect(await s().addTcpPrinter(" 10.0.0.7 ", 9100, "  ")).toBe(true);
    reachable = false;
    expect(await s().addTcpPrinter("10.0.0.7", undefined, " Dock ")).toBe(false);
    const list = s().discoveredDevices;
    expect(list.map((d) => d.id)).toEqual(["tcp-10.0.0.7-9100", "spooler-Zebra"]);
    expect(list[0]).toEqual({
      id: "tcp-10.0.0.7-9100",
      name: "Dock",
      detail: "TCP/IP Network Port 9100 • Raw Socket",
      deviceType: "tcp",
      isLikelyPrinter: true,
      ip: "10.0.0.7",
      port: 9100,
      status: "ready",
      category: "thermal",
      isRecommended: true,
    });
    expect(JSON.parse(localStorage.getItem(DEVICE_KEY)!)).toMatchObject({ ip: "10.0.0.7", port: 9100 });
  });

  it("addNetworkPrinter refuses what is no address, and otherwise tells what the probe found; the device is Ready only after a probe reached it", async () => {
    let answer: unknown = REACHABLE;
    const { s, host } = setup({ probe_printer_connection: () => answer });
    expect(await s().addNetworkPrinter("999.1.1.1", 9100)).toEqual({ kind: "refused", error: "999.1.1.1 is not an IP address or a host name" });
    expect(s().connectedDevice).toBeNull();
    expect(s().discoveredDevices).toEqual([]);
    expect(host.commands()).toEqual([]);

    const reached = await s().addNetworkPrinter(" printer.local ", 9100);
    expect(reached).toMatchObject({ kind: "reached", device: { id: "tcp-printer.local-9100", ip: "printer.local" } });
    expect(deviceState(s().connectedDevice!, s().diagnostic, s().diagnosticFor)).toBe("ready");

    answer = { reachable: false, jobCount: 0, statusText: "TCP Connection Failed", error: "Could not find the printer 'gone.lan'" };
    const missed = await s().addNetworkPrinter("gone.lan", 9100);
    expect(missed).toEqual({ kind: "unreached", device: expect.objectContaining({ id: "tcp-gone.lan-9100" }), reason: "Could not find the printer 'gone.lan'" });
    expect(s().connectedDevice?.id).toBe("tcp-gone.lan-9100");
    expect(deviceState(s().connectedDevice!, s().diagnostic, s().diagnosticFor)).toBe("offline");

    // An IPv6 literal typed without brackets is stored as the host needs it.
    answer = REACHABLE;
    expect(await s().addNetworkPrinter("::1", 9100)).toMatchObject({ kind: "reached", device: { id: "tcp-[::1]-9100", ip: "[::1]" } });
    expect(await s().addTcpPrinter("10.0.0", 9100)).toBe(false);
    expect(s().discoveredDevices.map((d) => d.id)).toEqual(["tcp-[::1]-9100", "tcp-gone.lan-9100", "tcp-printer.local-9100"]);
  });

  it("names an unnamed TCP entry after its address", async () => {
    const { s, host } = setup();
    await s().addTcpPrinter("127.0.0.1", 9101);
    expect(s().connectedDevice?.name).toBe("Network Printer (127.0.0.1:9101)");
    expect(host.argsOf("probe_printer_connection")[0].target).toEqual({ type: "tcp", ip: "127.0.0.1", port: 9101 });
  });

  it("clearPrinterQueue reports, then rescans; a failure does not rescan", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    let fail = false;
    const { s, host } = setup({
      clear_printer_jobs: () => {
        if (fail) throw "lpstat failed";
        return null;
      },
      list_printer_devices: () => [spooler],
    });
    await s().clearPrinterQueue();
    expect(host.argsOf("clear_printer_jobs")).toEqual([{ printerName: "Zebra" }]);
    expect(s().lastSuccessMessage).toBe("Cleared all stuck print jobs for Zebra");
    expect(host.commands().filter((c) => c === "list_printer_devices")).toHaveLength(1);
    fail = true;
    await s().clearPrinterQueue("Other");
    expect(s().lastError).toBe("Failed to clear print queue: lpstat failed");
    expect(host.commands().filter((c) => c === "list_printer_devices")).toHaveLength(1);
  });

  it("clearPrinterQueue with no name and no device does nothing", async () => {
    const { s, host } = setup();
    await s().clearPrinterQueue();
    expect(host.calls).toEqual([]);
  });

  it("disconnect forgets the device across a restart; the baud rate is remembered", () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(serial));
    const first = setup();
    first.s().setBaudRate(115200);
    first.s().disconnect();
    expect(first.s().connectedDevice).toBeNull();
    const restarted = setup();
    expect(restarted.s().connectedDevice).toBeNull();
    expect(restarted.s().baudRate).toBe(115200);
    expect(localStorage.getItem(BAUD_KEY)).toBe("115200");
  });

  it.each([
    ["autoDetectPrinter success", () => spooler, "⚡ Auto-connected to Zebra! Ready to print.", null],
    ["autoDetectPrinter failure", () => { throw "No printers found"; }, null, "Auto-detect failed: No printers found"],
  ])("%s", async (_name, handler, success, error) => {
    const { s } = setup({ auto_detect_printer: handler });
    const result = await s().autoDetectPrinter();
    expect(s()).toMatchObject({ lastSuccessMessage: success, lastError: error, isConnecting: false });
    expect(result?.id ?? null).toBe(success ? "spooler-Zebra" : null);
    expect(s().connectedDevice?.id ?? null).toBe(success ? "spooler-Zebra" : null);
    expect(s().discoveredDevices).toEqual([]);
  });

  it.each([
    ["openBluetoothSettings", "open_bluetooth_settings", null, "Failed to open Bluetooth settings: no settings app"],
    [
      "installPrinterDriver",
      "install_printer_driver",
      "Driver installer launched! Please follow the prompts to complete installation, then reconnect your printer.",
      "Failed to launch installer: no settings app",
    ],
  ] as const)("%s messages", async (action, command, success, failure) => {
    let fail = false;
    const { s } = setup({
      [command]: () => {
        if (fail) throw "no settings app";
        return null;
      },
    });
    await s()[action]();
    expect(s().lastSuccessMessage).toBe(success);
    fail = true;
    await s()[action]();
    expect(s().lastError).toBe(failure);
  });
});

describe("web preview mode", () => {
  const preview = () => setup({}, { isPreview: () => true });

  it("a scan lists the two sample devices without choosing one", async () => {
    const { s, host } = preview();
    await s().scanDevices();
    expect(s().discoveredDevices.map((d: PrinterDevice) => [d.id, d.deviceType, d.isRecommended])).toEqual([
      ["spooler-thermal-usb", "spooler", true],
      ["serial-bt-thermal", "serial", false],
    ]);
    expect(s().connectedDevice).toBeNull();
    expect(host.calls).toEqual([]);
  });

  it.each([
    [device({ id: "tcp-a", deviceType: "tcp", ip: "10.0.0.2", port: 9101 }), "Connected to Network Printer at 10.0.0.2:9101"],
    [device({ id: "tcp-b", deviceType: "tcp" }), "Connected to Network Printer at 192.168.1.100:9100"],
    [serial, "Mock Printer Connected (Web Preview)"],
  ])("probe answers for %j", async (d, text) => {
    const { s } = preview();
    expect(await s().probeDevice(d)).toEqual({ reachable: true, jobCount: 0, statusText: text, error: null });
  });

  it("auto-detect connects the first sample; the launchers show message boxes", async () => {
    const { s, message } = preview();
    await s().autoDetectPrinter();
    expect(s().connectedDevice?.id).toBe("spooler-thermal-usb");
    expect(s().lastSuccessMessage).toBe("Auto-connected to Thermal Label Printer (USB)!");
    await s().openBluetoothSettings();
    await s().installPrinterDriver();
    expect(message.mock.calls).toEqual([
      ["Opening Bluetooth Settings (Web Preview)"],
      ["Driver installation is only available in the desktop app."],
    ]);
  });

  it("printing goes to the missing bridge and reports its failure", async () => {
    const { s } = setup({}, { isPreview: () => true, call: (async () => { throw "no host"; }) as PrinterStoreDeps["call"] });
    s().connectToDevice(serial);
    await s().testPrint();
    expect(s().lastError).toBe("Test print failed: no host");
  });
});

describe("printBatch: a run of labels from data", () => {
  const document: LabelDocument = {
    size: { name: "Bin", width: 58, height: 40 },
    elements: [{ id: "t", type: "text", x: 1, y: 1, content: "{{Location}} #{{#}}", fontSize: "2", bold: false, width: 10, height: 4 }],
  };
  const batch = {
    rows: [{ Location: "A-01", Qty: "2" }, { Location: "A-02", Qty: "" }, { Location: "B-07", Qty: "1" }],
    serial: { start: 100, step: 1, width: 6 },
    quantityColumn: "Qty",
  };

  it("sends the rows, serial and quantity column in one call and writes one history entry for the run", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    const { s, host, history, chime } = setup({ print_batch: () => null });
    await s().printBatch(document, { copies: 1, density: 9 }, batch);
    expect(host.commands()).toEqual(["print_batch"]);
    expect(host.argsOf("print_batch")[0]).toEqual({
      target: { type: "spooler", printerName: "Zebra" },
      document,
      options: { copies: 1, density: 9 },
      rows: batch.rows,
      serial: { start: 100, step: 1, width: 6 },
      quantityColumn: "Qty",
      jobId: expect.any(String),
    });
    expect(s().lastSuccessMessage).toBe("Printed successfully to Zebra!");
    expect(chime).toHaveBeenCalledTimes(1);
    expect(history).toEqual([
      {
        title: "Bin × 3 rows",
        printerName: "Zebra",
        printerType: "spooler",
        copies: 1,
        size: { width: 58, height: 40, name: "Bin" },
        elementsCount: 1,
        status: "success",
        document,
        batch: { ...batch, options: { copies: 1, density: 9 } },
      },
    ]);
  });

  it("a refused run records one failed entry and rejects with the host's text", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(serial));
    const refusal = "Nothing was printed. No column provides {{Location}}.";
    const { s, history, chime } = setup({
      print_batch: () => {
        throw refusal;
      },
    });
    await expect(s().printBatch({ ...document, size: { name: "", width: 58, height: 40 } }, undefined, batch)).rejects.toBe(refusal);
    expect(s().lastError).toBe(`Print error: ${refusal}`);
    expect(history).toHaveLength(1);
    expect(history[0]).toMatchObject({ title: "58×40mm Label × 3 rows", status: "failed", errorMessage: refusal });
    expect(chime).not.toHaveBeenCalled();
    expect(s().isPrinting).toBe(false);
  });

  it("without a device sends nothing", async () => {
    const { s, host, history } = setup();
    await s().printBatch(document, undefined, batch);
    expect(s().lastError).toBe("No printer connected. Select a printer from the dashboard.");
    expect(host.calls).toEqual([]);
    expect(history).toEqual([]);
  });
});

describe("renderDocument: the printer output without printing", () => {
  const doc: LabelDocument = { size: { name: "58 x 40", width: 58, height: 40 }, elements: [] };
  const rendered = { png: "QUJD", width: 464, height: 320, copies: 1, diagnostics: [] };

  it("asks the host for the rendering, needs no printer, prints nothing and keeps no history", async () => {
    const { host, store, history, s } = setup({ render_document: () => rendered });
    store.setState({ connectedDevice: null });
    await expect(s().renderDocument(doc, { copies: 2 })).resolves.toEqual(rendered);
    await expect(s().renderDocument(doc)).resolves.toEqual(rendered);
    expect(host.argsOf("render_document")).toEqual([
      { document: doc, options: { copies: 2 } },
      { document: doc, options: null },
    ]);
    expect(history).toEqual([]);
    expect(s().isPrinting).toBe(false);
  });

  it("rejects with the host's text and leaves the store's messages alone", async () => {
    const { s } = setup({
      render_document: () => {
        throw "The label could not be rendered";
      },
    });
    await expect(s().renderDocument(doc)).rejects.toBe("The label could not be rendered");
    expect(s().lastError).toBeNull();
  });

  it("answers null in web preview without calling anything", async () => {
    const { host, s } = setup({}, { isPreview: () => true });
    await expect(s().renderDocument(doc)).resolves.toBeNull();
    await expect(s().renderElements(doc, { language: "zpl", dotsPerMm: 12 })).resolves.toBeNull();
    expect(host.calls).toEqual([]);
  });

  it("draws for the printer asked for, else the connected one; TSPL at 8 is asked as before", async () => {
    const { host, store, s } = setup({ render_document: () => rendered, render_elements: () => ({ dotsPerMm: 12, elements: [] }) });
    store.setState({ connectedDevice: { id: "tcp-1", name: "Zebra", deviceType: "tcp", ip: "10.0.0.9", port: 9100, language: "zpl", dotsPerMm: 12 } as never });
    await s().renderDocument(doc);
    await s().renderDocument(doc, undefined, { language: "tspl", dotsPerMm: 24 });
    await s().renderDocument(doc, undefined, { language: "tspl", dotsPerMm: 8 });
    expect(host.argsOf("render_document").map((a) => a.printer)).toEqual([{ language: "zpl", dotsPerMm: 12 }, { language: "tspl", dotsPerMm: 24 }, undefined]);

    await expect(s().renderElements(doc, { language: "zpl", dotsPerMm: 12 })).resolves.toEqual({ dotsPerMm: 12, elements: [] });
    await s().renderElements(doc, { language: "tspl", dotsPerMm: 8 });
    expect(host.argsOf("render_elements")).toEqual([{ document: doc, printer: { language: "zpl", dotsPerMm: 12 } }, { document: doc }]);
  });
});

describe("printer status after a probe", () => {
  const tcp = device({ id: "tcp-10.0.0.7-9100", deviceType: "tcp", ip: "10.0.0.7", port: 9100 });
  const OUT_OF_PAPER = { byte: 4, text: "out of paper" };

  it("a reachable TCP or serial printer is asked for its status with the probe's target", async () => {
    const { s, host } = setup({ query_printer_status: () => OUT_OF_PAPER });
    await s().probeDevice(tcp);
    await settle();
    expect(host.commands()).toEqual(["probe_printer_connection", "query_printer_status"]);
    expect(host.argsOf("query_printer_status")).toEqual([{ target: { type: "tcp", ip: "10.0.0.7", port: 9100 } }]);
    expect(s().printerStatus).toEqual(OUT_OF_PAPER);

    s().setBaudRate(19200);
    await s().probeDevice(serial);
    await settle();
    expect(host.argsOf("query_printer_status")[1]).toEqual({ target: { type: "serial", portName: "/dev/ttyUSB0", baudRate: 19200 } });
  });

  it.each([
    ["a spooler queue", spooler, REACHABLE],
    ["an unreachable printer", tcp, { reachable: false, jobCount: 0, statusText: "TCP Connection Failed", error: "Connection refused" }],
  ])("%s is not asked", async (_name, d, diagnostic) => {
    const { s, host } = setup({ probe_printer_connection: () => diagnostic, query_printer_status: () => OUT_OF_PAPER });
    await s().probeDevice(d);
    await settle();
    expect(host.commands()).not.toContain("query_printer_status");
    expect(s().printerStatus).toBeNull();
  });

  it("a failed query leaves no status and no error; a new probe or device clears the old status", async () => {
    let answer: () => unknown = () => OUT_OF_PAPER;
    const { s } = setup({ query_printer_status: () => answer() });
    await s().probeDevice(tcp);
    await settle();
    expect(s().printerStatus).toEqual(OUT_OF_PAPER);
    answer = () => {
      throw "Failed to connect to printer at 10.0.0.7:9100: Connection refused";
    };
    await s().probeDevice(tcp);
    await settle();
    expect(s().printerStatus).toBeNull();
    expect(s().lastError).toBeNull();

    answer = () => OUT_OF_PAPER;
    await s().probeDevice(tcp);
    await settle();
    s().connectToDevice(spooler);
    expect(s().printerStatus).toBeNull();
  });

  it("an answer to an earlier probe does not overwrite a later one", async () => {
    let release: (v: unknown) => void = () => undefined;
    const answers = [new Promise((resolve) => (release = resolve)), Promise.resolve({ byte: 0, text: "ready" })];
    const { s } = setup({ query_printer_status: () => answers.shift() });
    await s().probeDevice(tcp);
    await s().probeDevice(tcp);
    await settle();
    release(OUT_OF_PAPER);
    await settle();
    expect(s().printerStatus).toEqual({ byte: 0, text: "ready" });
  });
});

describe("a print under way: progress and cancel", () => {
  const document: LabelDocument = { size: { name: "Bin", width: 58, height: 40 }, elements: [] };
  const batch = { rows: [{ Location: "A" }, { Location: "B" }, { Location: "C" }], serial: { start: 1, step: 1, width: 0 }, quantityColumn: null };
  const at = (labelsSent: number) => ({
    jobId: "",
    started: true,
    labelsSent,
    labelsTotal: 3,
    bytesSent: labelsSent * 100,
    bytesTotal: 300,
    bytesPerSecond: 100,
    secondsLeft: 3 - labelsSent,
    cancelling: false,
  });

  it("asks for the run's progress by its job id while it goes on, one question at a time, and forgets the run at the end", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    let finish: (value: null) => void = () => undefined;
    let sent = 0;
    const { s, host } = setup(
      {
        print_batch: () => new Promise((resolve) => (finish = resolve)),
        get_print_progress: () => at(++sent > 2 ? 2 : sent),
      },
      { progressPollMs: 1 },
    );
    const printing = s().printBatch(document, undefined, batch);
    const jobId = host.argsOf("print_batch")[0].jobId as string;
    expect(s().activeRun).toEqual({ jobId, deviceName: "Zebra", progress: null });
    await vi.waitFor(() => expect(s().activeRun?.progress?.labelsSent).toBe(2));
    expect(host.argsOf("get_print_progress").every((args) => args.jobId === jobId)).toBe(true);
    finish(null);
    await printing;
    expect(s().activeRun).toBeNull();
    const asked = host.argsOf("get_print_progress").length;
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(host.argsOf("get_print_progress")).toHaveLength(asked);
  });

  it("cancel asks the host to stop the run; the cancelled run's history entry keeps how many labels went out", async () => {
    localStorage.setItem(DEVICE_KEY, JSON.stringify(spooler));
    let refuse: (text: string) => void = () => undefined;
    const cancelled = "Printing cancelled after 2 of 3 labels.";
    const { s, host, history } = setup(
      {
        print_batch: () => new Promise((_resolve, reject) => (refuse = reject)),
        get_print_progress: () => at(2),
        cancel_print: () => {
          refuse(cancelled);
          return true;
        },
      },
      { progressPollMs: 1 },
    );
    const printing = s().printBatch(document, { copies: 1 }, batch);
    await vi.waitFor(() => expect(s().activeRun?.progress).not.toBeNull());
    await s().cancelPrint();
    await expect(printing).rejects.toBe(cancelled);
    expect(host.argsOf("cancel_print")).toEqual([{ jobId: host.argsOf("print_batch")[0].jobId }]);
    expect(history).toHaveLength(1);
    expect(history[0]).toMatchObject({ status: "failed", errorMessage: cancelled, labelsSent: 2, batch: { rows: batch.rows } });
    expect(s().lastError).toBe(`Print error: ${cancelled}`);
    expect(s().activeRun).toBeNull();
  });

  it("cancel with nothing under way asks nothing", async () => {
    const { s, host } = setup();
    await s().cancelPrint();
    expect(host.calls).toEqual([]);
  });
});
