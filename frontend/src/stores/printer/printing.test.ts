import { describe, expect, it, vi } from "vitest";
import type { LabelDocument } from "../../labels/types";
import { device } from "../../test/fakeHost";
import { BAUD_KEY, DEVICE_KEY, serial, setup, spooler } from "../../test/printerStoreSetup";
import type { PrinterStoreDeps } from "./deps";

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

describe("web preview mode", () => {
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

describe("readDataFile: a run's rows from a spreadsheet", () => {
  const read = { kind: "xlsx", encoding: null, sheets: ["Bins", "Old"], sheet: "Old", columns: ["Location"], rows: [{ Location: "A-01" }] };

  it("sends the file's name and bytes, and the sheet only when one is chosen; needs no printer", async () => {
    const { s, host } = setup({ read_data_file: () => read });
    await expect(s().readDataFile("bins.xlsx", "UEsDBA==", "Old")).resolves.toEqual(read);
    await s().readDataFile("bins.xlsx", "UEsDBA==");
    expect(host.argsOf("read_data_file")).toEqual([
      { name: "bins.xlsx", data: "UEsDBA==", sheet: "Old" },
      { name: "bins.xlsx", data: "UEsDBA==" },
    ]);
  });

  it("rejects with the host's text and leaves the store's messages alone; answers null in web preview", async () => {
    const { s } = setup({
      read_data_file: () => {
        throw "The file is not a spreadsheet";
      },
    });
    await expect(s().readDataFile("x.ods", "AA==")).rejects.toBe("The file is not a spreadsheet");
    expect(s().lastError).toBeNull();
    const preview = setup({}, { isPreview: () => true });
    await expect(preview.s().readDataFile("x.ods", "AA==")).resolves.toBeNull();
    expect(preview.host.calls).toEqual([]);
  });
});
