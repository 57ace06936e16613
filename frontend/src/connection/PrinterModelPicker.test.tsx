import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { usePrinterStore } from "../stores/printerStore";
import { device, fakeHost, settle } from "../test/fakeHost";
import { PrinterModelPicker } from "./PrinterModelPicker";

const tcp = device({ id: "tcp-127.0.0.1-9100", name: "Zebra", deviceType: "tcp", ip: "127.0.0.1", port: 9100 });

describe("PrinterModelPicker", () => {
  it("shows nothing without a printer", () => {
    usePrinterStore.setState({ connectedDevice: null });
    const { container } = render(<PrinterModelPicker />);
    expect(container).toBeEmptyDOMElement();
  });

  it("shows the printer's language and resolution, takes a choice by hand and asks again on Detect", async () => {
    const host = fakeHost({ identify_printer: () => ({ language: "zpl", dotsPerMm: 12, model: "ZD421-300dpi" }) }).install();
    usePrinterStore.setState({ connectedDevice: { ...tcp, language: "zpl", dotsPerMm: 24 }, identityNote: null });
    render(<PrinterModelPicker />);
    expect(screen.getByTestId("printer-model")).toHaveTextContent("ZPL · 600 dpi");

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Printer language" }), "tspl");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Printer resolution" }), "8");
    expect(screen.getByTestId("printer-model")).toHaveTextContent("TSPL · 203 dpi");
    expect(usePrinterStore.getState().connectedDevice).toMatchObject({ language: "tspl", dotsPerMm: 8, printerModelByHand: true });

    await userEvent.click(screen.getByRole("button", { name: "Detect" }));
    await act(settle);
    expect(host.argsOf("identify_printer")).toEqual([{ target: { type: "tcp", ip: "127.0.0.1", port: 9100 } }]);
    expect(screen.getByTestId("printer-model")).toHaveTextContent("ZPL · 300 dpi");
    expect(screen.getByText("Detected ZD421-300dpi: ZPL · 300 dpi")).toBeInTheDocument();
  });
});
