import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { describe, expect, it, vi } from "vitest";
import { usePrinterStore } from "../../stores/printerStore";
import { device, fakeHost, settle, type Handler } from "../../test/fakeHost";
import { PrintersPage } from "./PrintersPage";

const zebra = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra", isLikelyPrinter: true, isRecommended: true, detail: "usb • Zebra" });
const port = device({ id: "serial-/dev/ttyS0", name: "ttyS0", deviceType: "serial", category: "other", detail: "Serial" });

async function renderPage(handlers: Record<string, Handler> = {}) {
  const host = fakeHost({
    list_printer_devices: () => [zebra, port],
    probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }),
    get_printer_queue: () => [],
    ...handlers,
  }).install();
  usePrinterStore.setState({ connectedDevice: null, discoveredDevices: [], lastError: null, lastSuccessMessage: null });
  render(
    <MemoryRouter>
      <PrintersPage />
    </MemoryRouter>,
  );
  await act(settle);
  return host;
}

describe("PrintersPage", () => {
  it("scans on opening and lists the devices with their badges", async () => {
    const host = await renderPage();
    expect(host.commands()[0]).toBe("list_printer_devices");
    expect(screen.getByText("DETECTED PORTS & PRINTERS (2)")).toBeInTheDocument();
    const rows = within(screen.getByTestId("detected-devices"));
    expect(rows.getByText("Recommended")).toBeInTheDocument();
    // The scan connected the recommended printer.
    expect(rows.getByText("Active")).toBeInTheDocument();
    expect(rows.getByRole("button", { name: "Connected" })).toBeInTheDocument();
    expect(screen.getByText("usb • Zebra • Ready for thermal printing")).toBeInTheDocument();
    expect(screen.getByText("Direct Driver")).toBeInTheDocument();
  });

  it("a click on Select connects once and shows the page notice, which hides after 3.5 s", async () => {
    await renderPage();
    const connect = vi.spyOn(usePrinterStore.getState(), "connectToDevice");
    usePrinterStore.setState({ connectToDevice: connect });
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      act(() => within(screen.getByTestId("detected-devices")).getByRole("button", { name: "Select" }).click());
      expect(connect).toHaveBeenCalledTimes(1);
      expect(connect.mock.calls[0][0].id).toBe("serial-/dev/ttyS0");
      expect(screen.getByText("Connected to ttyS0")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(3400));
      expect(screen.getByText("Connected to ttyS0")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(200));
      expect(screen.queryByText("Connected to ttyS0")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("the success banner prefers the store's message to the page notice", async () => {
    await renderPage({ test_print: () => null });
    await userEvent.click(within(screen.getByTestId("detected-devices")).getByText("ttyS0"));
    expect(screen.getByText("Connected to ttyS0")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Test Label" }));
    await act(settle);
    expect(screen.getByText("Test label sent successfully to ttyS0!")).toBeInTheDocument();
    expect(screen.queryByText("Connected to ttyS0")).toBeNull();
    expect(screen.getByText("Bluetooth (9600 baud)")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Clear Queue" })).toBeNull();
  });

  it("Disconnect leaves the auto-detect button; an error shows in its banner until dismissed", async () => {
    await renderPage({ auto_detect_printer: () => { throw "No thermal printer found"; } });
    await userEvent.click(screen.getByRole("button", { name: "Disconnect" }));
    expect(screen.getByText("Disconnected printer.")).toBeInTheDocument();
    expect(screen.getByText("No Printer Connected")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "⚡ 1-Click Auto-Detect" }));
    await act(settle);
    const alert = screen.getByRole("alert");
    expect(alert).toHaveTextContent("Auto-detect failed: No thermal printer found");
    await userEvent.click(within(alert).getByRole("button"));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
