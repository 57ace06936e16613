import { describe, expect, it } from "vitest";
import type { PrinterDevice } from "../../bridge/types";
import { deviceState } from "../../connection/deviceState";
import { device, settle } from "../../test/fakeHost";
import { BAUD_KEY, DEVICE_KEY, REACHABLE, serial, setup, spooler } from "../../test/printerStoreSetup";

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
