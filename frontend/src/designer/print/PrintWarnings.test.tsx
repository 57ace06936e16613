import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { beforeEach, describe, expect, test, vi } from "vitest";
import type { RenderedLabel } from "../../bridge/types";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelElement } from "../../labels/types";
import { useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { DEFAULT_SETTINGS, useSettingsStore } from "../../stores/settingsStore";
import { device, fakeHost, readCsvFile, settle } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { PrintLabelDialog } from "./PrintLabelDialog";
import { RENDER_DELAY_MS } from "./PrinterOutput";

const printer = device({ id: "tcp-127.0.0.1-9100", name: "Bench Printer", deviceType: "tcp", ip: "127.0.0.1", port: 9100 } as never);

function Harness() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open print
      </button>
      <PrintLabelDialog open={open} onClose={() => setOpen(false)} onNeedPrinter={() => undefined} />
    </>
  );
}

// The warnings' own renderings: the printer output view, open by default, renders with the options.
const warningRenders = (host: { argsOf: (command: string) => Record<string, unknown>[] }) =>
  host.argsOf("render_document").filter((args) => args.options === null);

const openDialog = async () => {
  fireEvent.click(screen.getByText("open print"));
  await act(settle);
  return screen.getByRole("dialog", { name: "Print Label" });
};

const text = (id: string, content: string): LabelElement => ({ id, type: "text", x: 4, y: 4, content, fontSize: "3", bold: false, width: 40, height: 8, rotation: 0 });
const barcode = (id: string, barcodeType: string, content: string): LabelElement => ({
  id,
  type: "barcode",
  x: 4,
  y: 16,
  content,
  barcodeType,
  width: 48,
  height: 12,
  showText: true,
  rotation: 0,
});

const rendered = (extra: Partial<RenderedLabel> = {}): RenderedLabel => ({ png: "iVBORw0KGgo=", width: 464, height: 320, copies: 1, diagnostics: [], ...extra });

const warnings = (d: HTMLElement) => within(d).queryByRole("region", { name: "Print warnings" });

beforeEach(() => {
  useDesignerStore.setState({ elements: [], copies: 1, labelSize: { ...LABEL_SIZE_PRESETS[0] } });
  useSettingsStore.setState({ ...DEFAULT_SETTINGS });
  useJobHistoryStore.setState({ jobs: [] });
  usePrinterStore.setState({ connectedDevice: printer, isPrinting: false, lastError: null, lastSuccessMessage: null });
});

vi.setConfig({ testTimeout: 30_000 });

describe("warnings before printing", () => {
  test("a barcode the printer would skip is named, and the label still prints as it is", async () => {
    const host = fakeHost({ print_document: () => null }).install();
    const elements = [barcode("a", "CODE128", "A-01"), text("t", "Bin"), barcode("b", "ITF", "12"), barcode("c", "EAN13", "12345")];
    useDesignerStore.setState({ elements });
    render(<Harness />);
    const d = await openDialog();
    expect(warnings(d)).toHaveTextContent("Barcode 3 (EAN-13) needs 12 or 13 digits; the printer will skip it");
    expect(within(warnings(d) as HTMLElement).getAllByRole("listitem")).toHaveLength(1);

    const printNow = within(d).getByRole("button", { name: "Print Now" });
    expect(printNow).toBeEnabled();
    fireEvent.click(printNow);
    await act(settle);
    expect(host.argsOf("print_document")).toHaveLength(1);
    expect((host.argsOf("print_document")[0].document as { elements: unknown }).elements).toEqual(elements);
    expect(within(d).getByText("Label printed successfully! (1 copies)")).toBeInTheDocument();
  });

  test("barcodes are checked as they will print: the date of today, the value typed", async () => {
    fakeHost({ print_document: () => null }).install();
    useDesignerStore.setState({ elements: [barcode("a", "EAN8", "{{date:YYMMDD}}01"), barcode("b", "EAN13", "{{?Item}}")] });
    render(<Harness />);
    const d = await openDialog();
    fireEvent.change(within(d).getByLabelText("Item"), { target: { value: "12" } });
    await act(settle);
    const items = within(warnings(d) as HTMLElement).getAllByRole("listitem").map((li) => li.textContent);
    expect(items).toEqual(["Barcode 2 (EAN-13) needs 12 or 13 digits; the printer will skip it"]);
    fireEvent.change(within(d).getByLabelText("Item"), { target: { value: "590123412345" } });
    await act(settle);
    expect(warnings(d)).toBeNull();
  });

  test("a label the printer prints whole shows no warnings and is not rendered for them", async () => {
    const host = fakeHost({ render_document: () => rendered() }).install();
    useDesignerStore.setState({ elements: [barcode("a", "EAN13", "590123412345"), barcode("b", "EAN13", "{{SKU}}"), text("t", "Plain text")] });
    render(<Harness />);
    const d = await openDialog();
    await act(() => new Promise((resolve) => setTimeout(resolve, RENDER_DELAY_MS * 2)));
    expect(warnings(d)).toBeNull();
    expect(warningRenders(host)).toEqual([]);
  });

  test("with data, rows are checked filled in; a long list is cut short", async () => {
    fakeHost({ read_data_file: readCsvFile }).install();
    useDesignerStore.setState({ elements: [barcode("b", "EAN8", "{{Code}}")] });
    render(<Harness />);
    const d = await openDialog();
    expect(warnings(d)).toBeNull();
    const rows = ["1234567", "12", "x", "96385074", "", "1", "2", "3"];
    fireEvent.change(within(d).getByLabelText("CSV file"), {
      target: { files: [new File([`Code,Name\n${rows.map((r, i) => `${r},n${String(i)}`).join("\n")}\n`], "codes.csv", { type: "text/csv" })] },
    });
    await act(settle);
    const items = within(warnings(d) as HTMLElement).getAllByRole("listitem").map((li) => li.textContent);
    expect(items).toEqual([
      "Row 2: Barcode 1 (EAN-8) needs 7 or 8 digits; the printer will skip it",
      "Row 3: Barcode 1 (EAN-8) needs 7 or 8 digits; the printer will skip it",
      "Row 5: Barcode 1 (EAN-8) has no content; the printer will skip it",
      "Row 6: Barcode 1 (EAN-8) needs 7 or 8 digits; the printer will skip it",
      "Row 7: Barcode 1 (EAN-8) needs 7 or 8 digits; the printer will skip it",
      "… and 1 more",
    ]);
    expect(within(d).getByRole("button", { name: "Print 8 labels" })).toBeEnabled();
  });

  test.each([
    { name: "characters no font has are named", answer: ["☃", "✈"], shown: "These characters cannot be drawn and will print as boxes: ☃ ✈" },
    { name: "none missing", answer: [], shown: null },
    { name: "an older host that does not say", answer: undefined, shown: null },
  ])("text in other scripts: $name", async ({ answer, shown }) => {
    const host = fakeHost({ render_document: () => rendered(answer === undefined ? {} : { missingCharacters: answer }) }).install();
    const elements = [text("t", "Grüße ☃\nTo ✈ Łódź"), barcode("b", "CODE128", "A-01")];
    useDesignerStore.setState({ elements });
    render(<Harness />);
    const d = await openDialog();
    await waitFor(() => expect(warningRenders(host)).toHaveLength(1));
    expect(warningRenders(host)[0]).toEqual({ document: { size: LABEL_SIZE_PRESETS[0], elements }, options: null });
    await act(settle);
    if (shown) expect(warnings(d)).toHaveTextContent(shown);
    else expect(warnings(d)).toBeNull();
  });

  test.each([
    {
      name: "a typeface this machine lacks is named with what it prints in",
      answer: { missingFonts: ["Foo Sans"] },
      shown: ["“Foo Sans” is not installed here; it prints in DejaVu Sans."],
    },
    {
      name: "each missing typeface, beside missing characters",
      answer: { missingFonts: ["Foo Sans", "Bar Serif"], missingCharacters: ["☃"] },
      shown: [
        "These characters cannot be drawn and will print as boxes: ☃",
        "“Foo Sans” is not installed here; it prints in DejaVu Sans.",
        "“Bar Serif” is not installed here; it prints in DejaVu Sans.",
      ],
    },
    { name: "all typefaces installed", answer: { missingFonts: [] }, shown: null },
    { name: "an older host that does not say", answer: {}, shown: null },
  ])("plain text in a typeface is rendered to ask: $name", async ({ answer, shown }) => {
    const host = fakeHost({ render_document: () => rendered(answer) }).install();
    const elements = [{ ...text("t", "Plain ASCII"), fontFamily: "Foo Sans" }, { ...text("u", "Also plain"), fontFamily: "Bar Serif", fontSizePt: 14 }];
    useDesignerStore.setState({ elements });
    render(<Harness />);
    const d = await openDialog();
    await waitFor(() => expect(warningRenders(host)).toHaveLength(1));
    expect(warningRenders(host)[0]).toEqual({ document: { size: LABEL_SIZE_PRESETS[0], elements }, options: null });
    await act(settle);
    if (shown) expect(within(warnings(d) as HTMLElement).getAllByRole("listitem").map((li) => li.textContent)).toEqual(shown);
    else expect(warnings(d)).toBeNull();
  });

  test("a failed rendering warns of nothing; the preview stays usable", async () => {
    fakeHost({
      render_document: () => {
        throw "The label could not be rendered";
      },
    }).install();
    useDesignerStore.setState({ elements: [text("t", "Привет")] });
    render(<Harness />);
    const d = await openDialog();
    await act(() => new Promise((resolve) => setTimeout(resolve, RENDER_DELAY_MS * 2)));
    expect(warnings(d)).toBeNull();
    fireEvent.click(within(d).getByRole("tab", { name: "Preview" }));
    await act(() => new Promise((resolve) => setTimeout(resolve, RENDER_DELAY_MS * 2)));
    expect(within(d).getByTestId("print-preview-paper")).toHaveTextContent("Привет");
  });
});
