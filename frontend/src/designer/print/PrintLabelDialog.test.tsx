import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { DEFAULT_SETTINGS, useSettingsStore } from "../../stores/settingsStore";
import { device, fakeHost, readCsvFile, settle } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { PrintLabelDialog } from "./PrintLabelDialog";
import { shownJob } from "../../pages/history/historyEntries";
import { reprintJob } from "../../pages/history/reprint";

const capture = device({ id: "tcp-127.0.0.1-9100", name: "Bench Printer", deviceType: "tcp", detail: "TCP/IP Network Port 9100 • Raw Socket", ip: "127.0.0.1", port: 9100 } as never);

/** The designer page's part: the open flag, and what "Change" / no printer asks for. */
function Harness({ onNeedPrinter = () => undefined, mounted = true }: { onNeedPrinter?: () => void; mounted?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open print
      </button>
      {mounted ? <PrintLabelDialog open={open} onClose={() => setOpen(false)} onNeedPrinter={onNeedPrinter} /> : null}
    </>
  );
}

const openDialog = async () => {
  fireEvent.click(screen.getByText("open print"));
  await act(settle);
  return screen.getByRole("dialog", { name: "Print Label" });
};
const copiesField = (d: HTMLElement) => within(d).getByRole("spinbutton", { name: "Copies" }) as HTMLInputElement;

beforeEach(() => {
  useDesignerStore.setState({ elements: [], copies: 1, labelSize: { ...LABEL_SIZE_PRESETS[0] } });
  useSettingsStore.setState({ ...DEFAULT_SETTINGS });
  useJobHistoryStore.setState({ jobs: [] });
  usePrinterStore.setState({ connectedDevice: capture, isPrinting: false, lastError: null, lastSuccessMessage: null });
});

afterEach(() => {
  vi.useRealTimers();
});

// Several openings of a dialog per test; a loaded machine needs more than the default 5 s.
vi.setConfig({ testTimeout: 30_000 });

describe("starting values and what is kept", () => {
  test("copies start from Default Copies at each opening; density, speed, paper and auto-cut are kept until the page is left", async () => {
    useSettingsStore.setState({ density: 12, speed: 5, autoCut: true });
    useDesignerStore.setState({ copies: 5 });
    const view = render(<Harness />);
    let d = await openDialog();
    expect(copiesField(d).value).toBe("5");
    expect(within(d).getByText("12 / 15")).toBeInTheDocument();
    expect((within(d).getByRole("combobox", { name: "Print Speed" }) as HTMLSelectElement).value).toBe("5");
    expect((within(d).getByRole("combobox", { name: "Paper Media Type" }) as HTMLSelectElement).value).toBe("gap");
    expect(within(d).getByRole("checkbox", { name: "Auto-Cut Paper" })).toBeChecked();

    fireEvent.change(within(d).getByRole("slider", { name: "Darkness (Density)" }), { target: { value: "3" } });
    fireEvent.change(within(d).getByRole("combobox", { name: "Print Speed" }), { target: { value: "2" } });
    fireEvent.change(within(d).getByRole("combobox", { name: "Paper Media Type" }), { target: { value: "continuous" } });
    fireEvent.click(within(d).getByRole("checkbox", { name: "Auto-Cut Paper" }));
    fireEvent.change(copiesField(d), { target: { value: "9" } });
    fireEvent.click(within(d).getByRole("button", { name: "Cancel" }));
    await act(settle);

    // Settings changed meanwhile wait for the next visit of the page.
    useSettingsStore.setState({ density: 7 });
    useDesignerStore.setState({ copies: 2 });
    d = await openDialog();
    expect(copiesField(d).value).toBe("2");
    expect(within(d).getByText("3 / 15")).toBeInTheDocument();
    expect((within(d).getByRole("combobox", { name: "Print Speed" }) as HTMLSelectElement).value).toBe("2");
    expect((within(d).getByRole("combobox", { name: "Paper Media Type" }) as HTMLSelectElement).value).toBe("continuous");
    expect(within(d).getByRole("checkbox", { name: "Auto-Cut Paper" })).not.toBeChecked();
    fireEvent.click(within(d).getByRole("button", { name: "Cancel" }));
    await act(settle);

    // Leaving the page (the dialog unmounted) and coming back reads the settings again.
    view.rerender(<Harness mounted={false} />);
    view.rerender(<Harness />);
    d = await openDialog();
    expect(within(d).getByText("7 / 15")).toBeInTheDocument();
    expect((within(d).getByRole("combobox", { name: "Print Speed" }) as HTMLSelectElement).value).toBe("5");
  });

  test("typed copies are not capped; the step buttons stay between 1 and 999", async () => {
    render(<Harness />);
    const d = await openDialog();
    const minus = within(d).getByRole("button", { name: "One copy less" });
    const plus = within(d).getByRole("button", { name: "One copy more" });
    fireEvent.click(minus);
    expect(copiesField(d).value).toBe("1");
    fireEvent.change(copiesField(d), { target: { value: "1500" } });
    expect(copiesField(d).value).toBe("1500");
    fireEvent.click(plus);
    expect(copiesField(d).value).toBe("999");
    fireEvent.click(plus);
    expect(copiesField(d).value).toBe("999");
    fireEvent.change(copiesField(d), { target: { value: "" } });
    fireEvent.blur(copiesField(d));
    expect(copiesField(d).value).toBe("1");
  });

  test("the field says when copies go beyond what one job can print", async () => {
    render(<Harness />);
    const d = await openDialog();
    const note = "Copies above 999 999 999 are printed as 999 999 999.";
    fireEvent.change(copiesField(d), { target: { value: "999999999" } });
    expect(within(d).queryByText(note)).toBeNull();
    fireEvent.change(copiesField(d), { target: { value: "1000000000" } });
    expect(within(d).getByText(note)).toBeInTheDocument();
  });

  test.each([
    [{ name: "Custom", width: 70, height: 30 }, "Custom (70×30mm)"],
    [{ name: "40×58mm (Portrait)", width: 40, height: 58 }, "40×58mm (Portrait)"],
  ])("the name badge of %j reads %j", async (size, badge) => {
    useDesignerStore.setState({ labelSize: size });
    render(<Harness />);
    const d = await openDialog();
    expect(within(d).getByTestId("label-name-badge")).toHaveTextContent(badge);
  });
});

describe("Print Now", () => {
  test("sends the designer's size and elements with the chosen options; success closes the dialog 1.5 s later", async () => {
    const host = fakeHost({ print_document: () => null }).install();
    const elements = [{ id: "t1", type: "text" as const, x: 4, y: 4, content: "Hi", fontSize: "3", bold: false, width: 40, height: 8, rotation: 0 }];
    useDesignerStore.setState({ elements, copies: 5 });
    render(<Harness />);
    const d = await openDialog();
    vi.useFakeTimers();
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(host.argsOf("print_document")).toEqual([
      {
        target: { type: "tcp", ip: "127.0.0.1", port: 9100 },
        document: { size: LABEL_SIZE_PRESETS[0], elements },
        options: { copies: 5, density: 10, speed: 4, paperType: "gap", autoCut: false },
        jobId: expect.any(String),
      },
    ]);
    expect(within(d).getByText("Label printed successfully! (5 copies)")).toBeInTheDocument();
    expect(useJobHistoryStore.getState().jobs[0]).toMatchObject({ status: "success", copies: 5 });
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1499);
    });
    expect(screen.getByRole("dialog", { name: "Print Label" })).toBeInTheDocument();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(screen.queryByRole("dialog", { name: "Print Label" })).toBeNull();
    vi.useRealTimers();
    // The status went with it.
    const again = await openDialog();
    expect(within(again).queryByRole("status")).toBeNull();
  });

  test("a barcode whose symbol would carry another number is named and refused; mending it lets the print go", async () => {
    const host = fakeHost({ print_document: () => null }).install();
    const ean = { id: "b1", type: "barcode" as const, x: 4, y: 4, content: "4006381333932", barcodeType: "EAN13", width: 40, height: 12, showText: true, rotation: 0 };
    useDesignerStore.setState({ elements: [ean] });
    render(<Harness />);
    const d = await openDialog();
    const errors = within(d).getByRole("alert", { name: "Print errors" });
    expect(errors).toHaveTextContent("Barcode 1 (EAN-13): EAN-13 check digit should be 1, not 2: 4006381333931");
    expect(within(d).getByRole("button", { name: "Print Now" })).toBeDisabled();
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    expect(host.argsOf("print_document")).toEqual([]);

    act(() => useDesignerStore.setState({ elements: [{ ...ean, content: "4006381333931" }] }));
    expect(within(d).queryByRole("alert", { name: "Print errors" })).toBeNull();
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    expect(host.argsOf("print_document")).toHaveLength(1);
  });

  test("a failure is shown at the top of the dialog, before the preview, and is gone when the dialog opens again", async () => {
    let fail = true;
    fakeHost({
      print_document: () => {
        if (fail) throw "Could not connect to 127.0.0.1:9100: Connection refused";
        return null;
      },
    }).install();
    render(<Harness />);
    let d = await openDialog();
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    const text = "Failed to print: Could not connect to 127.0.0.1:9100: Connection refused";
    const alert = within(d).getByRole("alert");
    expect(alert).toHaveTextContent(text);
    const preview = within(d).getByTestId("label-name-badge");
    expect(alert.compareDocumentPosition(preview) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(useJobHistoryStore.getState().jobs[0]).toMatchObject({ status: "failed" });
    fireEvent.click(within(d).getByRole("button", { name: "Cancel" }));
    await act(settle);
    d = await openDialog();
    expect(within(d).queryByText(text)).toBeNull();

    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    expect(within(d).getByText(text)).toBeInTheDocument();
    fail = false;
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    expect(within(d).queryByText(text)).toBeNull();
    await act(settle);
    expect(within(d).getByText("Label printed successfully! (1 copies)")).toBeInTheDocument();
  });

  test("while printing Print Now reads Printing… and is off, the footer button leaves the run going in the background, and the run's Cancel stands beside its count", async () => {
    let finish: (v: unknown) => void = () => undefined;
    fakeHost({ print_document: () => new Promise((resolve) => (finish = resolve)) }).install();
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    expect(within(d).getByRole("button", { name: "Printing…" })).toBeDisabled();
    expect(within(d).getByRole("button", { name: "Continue in background" })).toBeEnabled();
    expect(within(within(d).getByTestId("print-run-progress")).getByRole("button", { name: "Cancel" })).toBeEnabled();
    await act(async () => {
      finish(null);
      await settle();
    });
    expect(within(d).getByRole("button", { name: "Print Now" })).toBeEnabled();
  });

  test.each([
    ["Print Now without a printer", "Print Now"],
    ["the printer card's Change", "Change"],
  ])("%s closes the dialog and asks for the printer dialog, printing nothing", async (_, button) => {
    const host = fakeHost({}).install();
    if (button === "Print Now") usePrinterStore.setState({ connectedDevice: null });
    const onNeedPrinter = vi.fn();
    render(<Harness onNeedPrinter={onNeedPrinter} />);
    const d = await openDialog();
    if (button === "Print Now") expect(within(d).getByText("No printer selected")).toBeInTheDocument();
    fireEvent.click(within(d).getByRole("button", { name: button }));
    await act(settle);
    expect(onNeedPrinter).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog", { name: "Print Label" })).toBeNull();
    expect(host.commands()).toEqual([]);
    expect(useJobHistoryStore.getState().jobs).toEqual([]);
  });
});

describe("Data: a run of labels from a CSV file", () => {
  const text = (id: string, content: string) => ({ id, type: "text" as const, x: 4, y: 4, content, fontSize: "3", bold: false, width: 40, height: 8, rotation: 0 });
  const csv = "\uFEFFLocation;Zone;Qty\nA-01;Cold;2\nA-02;\"Dry; top\";\nB-07;Frozen;1\n";

  const loadCsv = async (d: HTMLElement, content: string, name = "bins.csv") => {
    const input = within(d).getByLabelText("CSV file");
    fireEvent.change(input, { target: { files: [new File([content], name, { type: "text/csv" })] } });
    await act(settle);
  };
  const preview = (d: HTMLElement) => within(d).getByTestId("print-preview-paper");

  test("columns and row count, rows stepped in the preview, a range and quantities, then one print_batch call", async () => {
    const host = fakeHost({ print_batch: () => null, read_data_file: readCsvFile }).install();
    const elements = [text("t1", "{{Location}} #{{#}}"), text("t2", "Zone {{ Zone }}")];
    useDesignerStore.setState({ elements, copies: 1 });
    render(<Harness />);
    const d = await openDialog();
    // Without a rendering from the host, the paper view keeps the simplified drawing.
    fireEvent.click(within(d).getByRole("tab", { name: "Preview" }));
    await loadCsv(d, csv);

    expect(within(d).getByText("bins.csv")).toBeInTheDocument();
    expect(within(d).getByText("3 rows")).toBeInTheDocument();
    expect(within(d).getByTestId("data-columns")).toHaveTextContent("LocationZoneQty");
    expect(preview(d)).toHaveTextContent("A-01 #1");
    fireEvent.change(within(d).getByLabelText("Serial start"), { target: { value: "41" } });
    fireEvent.change(within(d).getByLabelText("Digits"), { target: { value: "4" } });
    fireEvent.click(within(d).getByRole("button", { name: "Next row" }));
    expect(within(d).getByTestId("data-preview-row")).toHaveTextContent("Row 2 of 3");
    expect(preview(d)).toHaveTextContent("A-02 #0042");
    expect(preview(d)).toHaveTextContent("Zone Dry; top");

    fireEvent.click(within(d).getByRole("radio", { name: "Rows" }));
    fireEvent.change(within(d).getByLabelText("First row"), { target: { value: "2" } });
    fireEvent.change(within(d).getByLabelText("Quantity column"), { target: { value: "Qty" } });
    expect(within(d).getByTestId("data-preview-row")).toHaveTextContent("Row 1 of 2");
    expect(preview(d)).toHaveTextContent("A-02 #0041");
    fireEvent.click(within(d).getByRole("button", { name: "Print 2 labels" }));
    await act(settle);

    expect(host.argsOf("print_batch")).toEqual([
      {
        target: { type: "tcp", ip: "127.0.0.1", port: 9100 },
        document: { size: LABEL_SIZE_PRESETS[0], elements },
        options: { copies: 1, density: 10, speed: 4, paperType: "gap", autoCut: false },
        rows: [
          { Location: "A-02", Zone: "Dry; top", Qty: "" },
          { Location: "B-07", Zone: "Frozen", Qty: "1" },
        ],
        serial: { start: 41, step: 1, width: 4 },
        quantityColumn: "Qty",
        jobId: expect.any(String),
      },
    ]);
    expect(within(d).getByText("2 labels printed successfully!")).toBeInTheDocument();
    const jobs = useJobHistoryStore.getState().jobs;
    expect(jobs).toHaveLength(1);
    expect(jobs[0].title).toBe(`${LABEL_SIZE_PRESETS[0].name} × 2 rows`);
  });

  test("a CSV file from an older spreadsheet program is read as Windows-1252 and says so", async () => {
    fakeHost({ print_batch: () => null, read_data_file: readCsvFile }).install();
    useDesignerStore.setState({ elements: [text("t1", "{{Name}} {{Price}}")], copies: 1 });
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Preview" }));
    const bytes = new Uint8Array([...new TextEncoder().encode("Name;Price\nCaf"), 0xe9, 0x3b, 0x80, 0x35, 0x0a]);
    fireEvent.change(within(d).getByLabelText("CSV file"), { target: { files: [new File([bytes], "old.csv", { type: "text/csv" })] } });
    await act(settle);
    expect(within(d).getByTestId("data-encoding")).toHaveTextContent("Read as Windows-1252");
    expect(within(d).getByTestId("print-preview-paper")).toHaveTextContent("Café €5");
  });

  test("placeholders no column provides are flagged and nothing can be printed; a bad file says why", async () => {
    const host = fakeHost({ print_batch: () => null, read_data_file: readCsvFile }).install();
    useDesignerStore.setState({ elements: [text("t1", "{{Location}} {{Price}} {{SKU}}")], copies: 3 });
    render(<Harness />);
    const d = await openDialog();
    await loadCsv(d, csv);
    expect(within(d).getByRole("alert")).toHaveTextContent("No column provides {{Price}}, {{SKU}}.");
    expect(within(d).getByRole("button", { name: "Print 9 labels" })).toBeDisabled();
    expect(host.commands()).not.toContain("print_batch");

    await loadCsv(d, "A,B\n1,2\n3\n", "ragged.csv");
    expect(within(d).getByRole("alert")).toHaveTextContent("ragged.csv: Line 3 has 1 field; the header has 2.");
    expect(within(d).getByRole("button", { name: "Print Now" })).toBeEnabled();
  });
});

describe("fields without data: numbered labels, values asked, fields nothing fills", () => {
  const text = (id: string, content: string) => ({ id, type: "text" as const, x: 4, y: 4, content, fontSize: "3", bold: false, width: 40, height: 8, rotation: 0 });

  test("Number labels prints a count with its serial and the typed values, through print_batch", async () => {
    const host = fakeHost({ print_batch: () => null }).install();
    const elements = [text("t1", "Tag {{#}} {{?Room}}")];
    useDesignerStore.setState({ elements, copies: 2 });
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Preview" }));
    expect(within(d).getByRole("alert")).toHaveTextContent("No value given for {{?Room}}.");
    fireEvent.change(within(d).getByLabelText("Room"), { target: { value: "B 12" } });
    fireEvent.click(within(d).getByRole("checkbox", { name: "Number labels" }));
    fireEvent.change(within(d).getByLabelText("From"), { target: { value: "1001" } });
    fireEvent.change(within(d).getByLabelText("Digits"), { target: { value: "6" } });
    fireEvent.change(within(d).getByLabelText("How many"), { target: { value: "200" } });
    expect(within(d).getByTestId("print-preview-paper")).toHaveTextContent("Tag 001001 B 12");
    fireEvent.click(within(d).getByRole("button", { name: "Print 400 labels" }));
    await act(settle);
    expect(host.argsOf("print_batch")).toEqual([
      {
        target: { type: "tcp", ip: "127.0.0.1", port: 9100 },
        document: { size: LABEL_SIZE_PRESETS[0], elements },
        options: { copies: 2, density: 10, speed: 4, paperType: "gap", autoCut: false },
        count: 200,
        serial: { start: 1001, step: 1, width: 6 },
        quantityColumn: null,
        values: { Room: "B 12" },
        jobId: expect.any(String),
      },
    ]);
    expect(within(d).getByText("400 labels printed successfully!")).toBeInTheDocument();
    expect(useJobHistoryStore.getState().jobs[0].title).toBe(`${LABEL_SIZE_PRESETS[0].name} × 200 numbered`);
  });

  test("fields nothing fills are named and print as typed only when asked to; the value is offered again", async () => {
    const host = fakeHost({ print_document: () => null }).install();
    const elements = [text("t1", "{{Name}} {{#}} {{?Lot}} {{date:YYYY}}")];
    useDesignerStore.setState({ elements, copies: 1 });
    const view = render(<Harness />);
    let d = await openDialog();
    fireEvent.change(within(d).getByLabelText("Lot"), { target: { value: "L7" } });
    fireEvent.click(within(d).getByRole("button", { name: "Print Now" }));
    await act(settle);
    expect(host.calls).toEqual([]);
    expect(within(d).getByRole("alert")).toHaveTextContent("Nothing fills {{Name}}, {{#}} without data: print them as typed?");
    fireEvent.click(within(d).getByRole("button", { name: "Print as typed" }));
    await act(settle);
    expect(host.argsOf("print_document")).toEqual([
      expect.objectContaining({ document: { size: LABEL_SIZE_PRESETS[0], elements }, values: { Lot: "L7" } }),
    ]);
    // The history keeps the values, and a reprint sends them again.
    const [job] = useJobHistoryStore.getState().jobs;
    expect(job.values).toEqual({ Lot: "L7" });
    const shown = shownJob(job, 0);
    expect(shown && (await reprintJob(shown))).toMatch(/^Reprinted /);
    expect(host.argsOf("print_document")[1]).toEqual(expect.objectContaining({ values: { Lot: "L7" } }));
    view.unmount();
    render(<Harness />);
    d = await openDialog();
    expect((within(d).getByLabelText("Lot") as HTMLInputElement).value).toBe("L7");
  });
});
