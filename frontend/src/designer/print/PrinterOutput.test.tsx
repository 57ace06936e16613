import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { beforeEach, describe, expect, test, vi } from "vitest";
import type { RenderedLabel } from "../../bridge/types";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { usePrinterStore } from "../../stores/printerStore";
import { DEFAULT_SETTINGS, useSettingsStore } from "../../stores/settingsStore";
import { device, fakeHost, settle } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { PrintLabelDialog } from "./PrintLabelDialog";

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

const openDialog = async () => {
  fireEvent.click(screen.getByText("open print"));
  await act(settle);
  return screen.getByRole("dialog", { name: "Print Label" });
};

const label = (overrides: Partial<RenderedLabel> = {}): RenderedLabel => ({
  png: "iVBORw0KGgo=",
  width: 464,
  height: 320,
  copies: 1,
  diagnostics: [],
  ...overrides,
});

const elements = [{ id: "t1", type: "text" as const, x: 4, y: 4, content: "Hi", fontSize: "3", bold: false, width: 40, height: 8, rotation: 0 }];

beforeEach(() => {
  useDesignerStore.setState({ elements, copies: 2, labelSize: { ...LABEL_SIZE_PRESETS[0] } });
  useSettingsStore.setState({ ...DEFAULT_SETTINGS });
  usePrinterStore.setState({ connectedDevice: printer, isPrinting: false, lastError: null, lastSuccessMessage: null });
});

vi.setConfig({ testTimeout: 30_000 });

describe("Printer output view", () => {
  test("web preview has no host to render: only the preview, no view switch", async () => {
    render(<Harness />);
    const d = await openDialog();
    expect(within(d).queryByRole("tab", { name: "Printer output" })).toBeNull();
    expect(within(d).queryByRole("img", { name: "Printer output" })).toBeNull();
  });

  test("the dialog opens on the printer output: the host's rendering of the same document and options", async () => {
    const host = fakeHost({ render_document: () => label({ png: "QUJD" }) }).install();
    render(<Harness />);
    const d = await openDialog();
    expect(within(d).getByRole("tab", { name: "Printer output" })).toHaveAttribute("aria-selected", "true");
    const image = await within(d).findByRole("img", { name: "Printer output" });
    expect(image).toHaveAttribute("src", "data:image/png;base64,QUJD");
    expect(within(d).getByText("464 × 320 dots")).toBeInTheDocument();
    expect(host.argsOf("render_document")).toEqual([
      {
        document: { size: LABEL_SIZE_PRESETS[0], elements },
        options: { copies: 2, density: 10, speed: 4, paperType: "gap", autoCut: false },
      },
    ]);
    expect(host.commands()).not.toContain("print_document");

    // The paper view lays the same dots over the paper.
    fireEvent.click(within(d).getByRole("tab", { name: "Preview" }));
    const dots = await within(d).findByRole("img", { name: "The label's printed dots" });
    expect(dots).toHaveAttribute("src", "data:image/png;base64,QUJD");
    expect(within(d).getByTestId("print-preview-paper")).toContainElement(dots);
  });

  test("changing an option renders again with it, and a late answer to an older request is not shown", async () => {
    let answer: (value: RenderedLabel) => void = () => undefined;
    const host = fakeHost({
      render_document: (args) =>
        (args.options as { density: number }).density === 10
          ? new Promise<RenderedLabel>((resolve) => (answer = resolve))
          : label({ png: "TkVX" }),
    }).install();
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Printer output" }));
    await waitFor(() => expect(host.argsOf("render_document")).toHaveLength(1));

    fireEvent.change(within(d).getByRole("slider", { name: "Darkness (Density)" }), { target: { value: "13" } });
    const image = await within(d).findByRole("img", { name: "Printer output" });
    expect(image).toHaveAttribute("src", "data:image/png;base64,TkVX");
    expect((host.argsOf("render_document")[1].options as { density: number }).density).toBe(13);

    await act(async () => {
      answer(label({ png: "T0xE" }));
      await settle();
    });
    expect(within(d).getByRole("img", { name: "Printer output" })).toHaveAttribute("src", "data:image/png;base64,TkVX");
  });

  test("readable size by default, one screen pixel per dot on request", async () => {
    fakeHost({ render_document: () => label() }).install();
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Printer output" }));
    const image = await within(d).findByRole("img", { name: "Printer output" });
    const readable = Number.parseFloat((image as HTMLImageElement).style.width);
    expect(readable).toBeGreaterThan(100);
    expect(readable).not.toBe(464);

    fireEvent.click(within(d).getByRole("button", { name: "Dot for dot" }));
    expect(within(d).getByRole("button", { name: "Dot for dot" })).toHaveAttribute("aria-pressed", "true");
    expect((within(d).getByRole("img", { name: "Printer output" }) as HTMLImageElement).style.width).toBe("464px");
  });

  test("drawn for the connected printer: another printer or resolution renders again, at the same millimetres", async () => {
    // The 58 x 40 mm label in the printer's dots.
    const host = fakeHost({
      render_document: (args) => {
        const dotsPerMm = (args.printer as { dotsPerMm?: number } | undefined)?.dotsPerMm ?? 8;
        return label({ png: `AT${String(dotsPerMm)}`, width: 58 * dotsPerMm, height: 40 * dotsPerMm });
      },
    }).install();
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Printer output" }));
    const at203 = await within(d).findByRole("img", { name: "Printer output" });
    await waitFor(() => expect(at203).toHaveAttribute("src", "data:image/png;base64,AT8"));
    const readable = (at203 as HTMLImageElement).style.width;

    act(() => usePrinterStore.setState({ connectedDevice: { ...printer, language: "zpl", dotsPerMm: 12 } }));
    await waitFor(() => expect(within(d).getByRole("img", { name: "Printer output" })).toHaveAttribute("src", "data:image/png;base64,AT12"));
    expect(host.argsOf("render_document").at(-1)?.printer).toEqual({ language: "zpl", dotsPerMm: 12 });
    expect(within(d).getByText("696 × 480 dots")).toBeInTheDocument();
    expect((within(d).getByRole("img", { name: "Printer output" }) as HTMLImageElement).style.width).toBe(readable);
    fireEvent.click(within(d).getByRole("button", { name: "Dot for dot" }));
    expect((within(d).getByRole("img", { name: "Printer output" }) as HTMLImageElement).style.width).toBe("696px");

    act(() => usePrinterStore.setState({ connectedDevice: { ...printer, language: "tspl", dotsPerMm: 24 } }));
    await waitFor(() => expect(within(d).getByRole("img", { name: "Printer output" })).toHaveAttribute("src", "data:image/png;base64,AT24"));
    expect(host.argsOf("render_document").at(-1)?.printer).toEqual({ language: "tspl", dotsPerMm: 24 });
  });

  test("what the renderer could not draw is listed by job line; a failure shows the host's text", async () => {
    let fail = false;
    fakeHost({
      render_document: () => {
        if (fail) throw "The label could not be rendered";
        return label({ diagnostics: [{ line: 6, message: 'BARCODE: "ITF25" drawn as interleaved 2 of 5; printers name that type "25"' }] });
      },
    }).install();
    render(<Harness />);
    const d = await openDialog();
    fireEvent.click(within(d).getByRole("tab", { name: "Printer output" }));
    const notes = await within(d).findByRole("list", { name: "Printer output notes" });
    expect(notes).toHaveTextContent('Line 6: BARCODE: "ITF25" drawn as interleaved 2 of 5; printers name that type "25"');

    fail = true;
    fireEvent.click(within(d).getByRole("checkbox", { name: "Auto-Cut Paper" }));
    expect(await within(d).findByRole("alert")).toHaveTextContent("Could not render the label: The label could not be rendered");
  });
});
