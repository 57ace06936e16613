import { describe, expect, it } from "vitest";
import type { PrinterIdentity } from "../bridge/types";
import { device, fakeHost, settle, type Handler } from "../test/fakeHost";
import { identityText, printerArgument, printerModelOf, printerModelText } from "./printerModel";
import { readRememberedDevice } from "./printer/rememberedDevice";
import { createPrinterStore } from "./printerStore";

const REACHABLE = { reachable: true, jobCount: 0, statusText: "ok", error: null };
const tcp = device({ id: "tcp-127.0.0.1-9100", name: "Zebra", deviceType: "tcp", ip: "127.0.0.1", port: 9100 });
const ZD421: PrinterIdentity = { language: "zpl", dotsPerMm: 12, model: "ZD421-300dpi" };
const DOCUMENT = { size: { name: "a", width: 30, height: 20 }, elements: [] };

function setup(handlers: Record<string, Handler> = {}) {
  const host = fakeHost({
    probe_printer_connection: () => REACHABLE,
    query_printer_status: () => ({ byte: 0, text: "ready" }),
    identify_printer: () => ZD421,
    print_document: () => null,
    test_print: () => null,
    ...handlers,
  });
  const store = createPrinterStore({
    call: host.call,
    isPreview: () => false,
    addHistory: () => undefined,
    soundOn: () => false,
    chime: () => undefined,
    message: () => undefined,
    previewDelayMs: 0,
    progressPollMs: 10_000,
  });
  return { host, store, s: () => store.getState() };
}

describe("the printer's language and resolution", () => {
  it.each([
    [{}, "TSPL · 203 dpi"],
    [{ language: "zpl", dotsPerMm: 12 }, "ZPL · 300 dpi"],
    [{ language: "tspl", dotsPerMm: 24 }, "TSPL · 600 dpi"],
  ] as const)("%j reads as %s", (fields, text) => {
    expect(printerModelText(printerModelOf({ ...tcp, ...fields }))).toBe(text);
  });

  it("leaves the printer argument out for TSPL at 8, so those jobs are asked as before", () => {
    expect(printerArgument(tcp)).toEqual({});
    expect(printerArgument({ ...tcp, language: "tspl", dotsPerMm: 8 })).toEqual({});
    expect(printerArgument({ ...tcp, language: "zpl", dotsPerMm: 8 })).toEqual({ printer: { language: "zpl", dotsPerMm: 8 } });
  });

  it.each([
    ["without the fields", {}, true],
    ["ZPL at 300", { language: "zpl", dotsPerMm: 12 }, true],
    ["an unknown language", { language: "epl" }, false],
    ["an unknown resolution", { dotsPerMm: 10 }, false],
  ])("a remembered device %s is %s", (_name, fields, kept) => {
    expect(readRememberedDevice({ ...tcp, ...fields }) !== null).toBe(kept);
  });

  it.each([
    [ZD421, "Detected ZD421-300dpi: ZPL · 300 dpi"],
    [{ language: "tspl", dotsPerMm: null, model: null }, "Detected TSPL · resolution unknown"],
    [{ language: null, dotsPerMm: null, model: null }, "The printer did not say which language it speaks."],
  ] as const)("detection %j is told as %s", (identity, text) => {
    expect(identityText(identity)).toBe(text);
  });
});

describe("detection in the printer store", () => {
  it("asks a printer connected for the first time, keeps the answer and sends it with every job", async () => {
    const { host, s } = setup();
    s().connectToDevice(tcp);
    await settle();
    await settle();
    expect(host.argsOf("identify_printer")).toEqual([{ target: { type: "tcp", ip: "127.0.0.1", port: 9100 } }]);
    expect(printerModelOf(s().connectedDevice)).toEqual({ language: "zpl", dotsPerMm: 12 });
    expect(JSON.parse(localStorage.getItem("tarvik_printer_last_device")!)).toMatchObject({ language: "zpl", dotsPerMm: 12 });

    await s().printDocument(DOCUMENT);
    await s().testPrint();
    expect(host.argsOf("print_document")[0].printer).toEqual({ language: "zpl", dotsPerMm: 12 });
    expect(host.argsOf("test_print")[0].printer).toEqual({ language: "zpl", dotsPerMm: 12 });

    // Connecting to it again asks nothing: it is known now.
    s().connectToDevice(tcp);
    await settle();
    expect(host.argsOf("identify_printer").length).toBe(1);
  });

  it("lets what the user set by hand win over detection on its own, not over the Detect button", async () => {
    let answer: () => PrinterIdentity = () => ZD421;
    const { host, s } = setup({ identify_printer: () => answer() });
    answer = () => {
      // The user chooses while the printer is still being asked.
      s().setPrinterModel({ language: "tspl", dotsPerMm: 24 });
      return ZD421;
    };
    s().connectToDevice(tcp);
    await settle();
    await settle();
    expect(printerModelOf(s().connectedDevice)).toEqual({ language: "tspl", dotsPerMm: 24 });

    answer = () => ZD421;
    await s().detectPrinterModel(true);
    expect(printerModelOf(s().connectedDevice)).toEqual({ language: "zpl", dotsPerMm: 12 });
    expect(s().connectedDevice?.printerModelByHand).toBeUndefined();
    expect(s().identityNote).toBe("Detected ZD421-300dpi: ZPL · 300 dpi");
    expect(host.argsOf("identify_printer").length).toBe(2);
  });

  it("keeps a part the printer did not say, and the model when a scan brings a fresh record", async () => {
    const { s, store } = setup({
      identify_printer: () => ({ language: "zpl", dotsPerMm: null, model: null }),
      list_printer_devices: () => [{ ...tcp, detail: "fresh" }],
    });
    store.setState({ connectedDevice: { ...tcp, language: "tspl", dotsPerMm: 12 } });
    await s().detectPrinterModel(true);
    expect(printerModelOf(s().connectedDevice)).toEqual({ language: "zpl", dotsPerMm: 12 });
    await s().scanDevices();
    expect(s().connectedDevice).toMatchObject({ detail: "fresh", language: "zpl", dotsPerMm: 12 });
  });

  it("says why detection failed and changes nothing", async () => {
    const { s, store } = setup({
      identify_printer: () => {
        throw "Failed to connect to 127.0.0.1:9100: connection refused";
      },
    });
    store.setState({ connectedDevice: { ...tcp, language: "tspl", dotsPerMm: 8 } });
    expect(await s().detectPrinterModel(true)).toBeNull();
    expect(s().identityNote).toBe("Detection failed: Failed to connect to 127.0.0.1:9100: connection refused");
    expect(printerModelOf(s().connectedDevice)).toEqual({ language: "tspl", dotsPerMm: 8 });
  });
});
