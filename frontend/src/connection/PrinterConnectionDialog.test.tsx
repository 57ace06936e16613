import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { PrinterDevice } from "../bridge/types";
import { usePrinterStore } from "../stores/printerStore";
import { device, fakeHost, settle, type Handler } from "../test/fakeHost";
import { PrinterConnectionDialog } from "./PrinterConnectionDialog";

const labelPrinter = device({
  id: "spooler-Label",
  name: "Office Label",
  printerName: "Office Label",
  isLikelyPrinter: true,
  isRecommended: true,
  jobCount: 2,
  detail: "usb://x • Direct",
});
const others = ["PDF", "Fax", "Photo"].map((n) => device({ id: `spooler-${n}`, name: n, category: "system" }));

const idle = {
  discoveredDevices: [] as PrinterDevice[],
  connectedDevice: null,
  diagnostic: null,
  printerStatus: null,
  activeQueueJobs: [],
  isScanning: false,
  isConnecting: false,
  isPrinting: false,
  isProbing: false,
  lastError: null,
  lastSuccessMessage: null,
};

async function openDialog(list: PrinterDevice[], handlers: Record<string, Handler> = {}, connected: PrinterDevice | null = null) {
  const host = fakeHost({
    list_printer_devices: () => list,
    probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }),
    get_printer_queue: () => [],
    ...handlers,
  }).install();
  usePrinterStore.setState({ ...idle, connectedDevice: connected });
  render(<PrinterConnectionDialog open onClose={() => undefined} />);
  await act(settle);
  return host;
}

describe("PrinterConnectionDialog", () => {
  it("adds a network printer by host name and port, and refuses what is no address", async () => {
    const host = await openDialog([], {
      probe_printer_connection: () => ({ reachable: false, jobCount: 0, statusText: "TCP Connection Failed", error: "Could not find the printer 'dock-3.example.lan'" }),
    });
    const form = screen.getByRole("region", { name: "Network printer" });
    const address = within(form).getByLabelText("Printer IP");
    await userEvent.clear(address);
    await userEvent.type(address, "999.1.1.1");
    await userEvent.click(within(form).getByRole("button", { name: "Connect" }));
    await act(settle);
    expect(within(form).getByTestId("network-result")).toHaveTextContent("999.1.1.1 is not an IP address or a host name");
    expect(usePrinterStore.getState().connectedDevice).toBeNull();

    await userEvent.clear(address);
    await userEvent.type(address, "dock-3.example.lan");
    await userEvent.clear(within(form).getByLabelText("Port"));
    await userEvent.type(within(form).getByLabelText("Port"), "9101");
    await userEvent.click(within(form).getByRole("button", { name: "Connect" }));
    await act(settle);
    expect(within(form).getByTestId("network-result")).toHaveTextContent(
      "Could not reach the printer at dock-3.example.lan:9101: Could not find the printer 'dock-3.example.lan'",
    );
    expect(usePrinterStore.getState().connectedDevice?.id).toBe("tcp-dock-3.example.lan-9101");
    expect(host.argsOf("probe_printer_connection").at(-1)).toEqual({ target: { type: "tcp", ip: "dock-3.example.lan", port: 9101 } });
    expect(screen.getByTestId("health-pill")).toHaveTextContent("Device Offline / Unreachable");
  });

  it("scans when it opens and groups one label printer apart from three system printers", async () => {
    const host = await openDialog([others[0], labelPrinter, others[1], others[2]]);
    expect(host.commands()[0]).toBe("list_printer_devices");
    expect(screen.getByText("4 connections detected")).toBeInTheDocument();
    const cards = within(screen.getByTestId("label-printers")).getAllByRole("button", { name: /Office Label/ });
    expect(cards).toHaveLength(1);
    expect(screen.queryByTestId("other-printers")).toBeNull();

    await userEvent.click(screen.getByText("Show 3 other system printer(s) (PDF, OneNote, etc.)"));
    const otherList = screen.getByTestId("other-printers");
    expect(within(otherList).getAllByText("Select")).toHaveLength(3);
    expect(within(otherList).queryByText("USB Driver")).toBeNull();
    expect(screen.getByText("Hide other system printers")).toBeInTheDocument();
  });

  it("reads one connection in the singular", async () => {
    await openDialog([device({ id: "serial-a", deviceType: "serial", isLikelyPrinter: true })]);
    expect(screen.getByText("1 connection detected")).toBeInTheDocument();
    expect(screen.getByText("Bluetooth SPP")).toBeInTheDocument();
  });

  it("shows stuck jobs on the card; Clear Queue clears without selecting the card, then rescans", async () => {
    let jobs = 2;
    const first = device({ id: "spooler-First", name: "First", isLikelyPrinter: true, isRecommended: true, jobCount: 0 });
    const stuck = () => ({ ...labelPrinter, isRecommended: false, jobCount: jobs });
    const host = await openDialog([first, stuck()], {
      list_printer_devices: () => [first, stuck()],
      clear_printer_jobs: () => {
        jobs = 0;
        return null;
      },
    });
    // The scan connected the recommended entry; the stuck one is a second card.
    expect(usePrinterStore.getState().connectedDevice?.id).toBe("spooler-First");
    expect(screen.getByText("2 stuck job(s)")).toBeInTheDocument();

    await userEvent.click(screen.getByRole("button", { name: "Clear Queue" }));
    await act(settle);
    expect(host.argsOf("clear_printer_jobs")).toEqual([{ printerName: "Office Label" }]);
    expect(usePrinterStore.getState().connectedDevice?.id).toBe("spooler-First");
    expect(host.commands().filter((c) => c === "list_printer_devices")).toHaveLength(2);
    expect(screen.queryByText("2 stuck job(s)")).toBeNull();
    expect(screen.queryByRole("button", { name: "Clear Queue" })).toBeNull();
  });

  it("a click on a card or on its Select button connects that device", async () => {
    const a = device({ id: "serial-a", name: "Port A", deviceType: "serial", isLikelyPrinter: true, isRecommended: true });
    const b = device({ id: "serial-b", name: "Port B", deviceType: "serial", isLikelyPrinter: true });
    await openDialog([a, b]);
    const list = screen.getByTestId("label-printers");
    await userEvent.click(within(list).getByRole("button", { name: "Select" }));
    expect(usePrinterStore.getState().connectedDevice?.id).toBe("serial-b");
    await userEvent.click(within(list).getByText("Port A"));
    expect(usePrinterStore.getState().connectedDevice?.id).toBe("serial-a");
  });

  it("with no device: footer disabled, no health panel, empty group offers the driver", async () => {
    await openDialog([others[0]], {}, null);
    // The automatic choice connects the only entry; take it back.
    act(() => usePrinterStore.setState({ connectedDevice: null }));
    expect(screen.getByRole("button", { name: /Print Test Label/ })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Feed 1 Label" })).toBeDisabled();
    expect(screen.queryByText(/Live Connection Health/)).toBeNull();
    expect(screen.getByText("No thermal label printers detected.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Install Printer Driver" })).toBeInTheDocument();
  });

  it("shows the stuck queue of a connected spooler and its jobs", async () => {
    const connected = { ...labelPrinter };
    await openDialog([connected], {
      probe_printer_connection: () => ({
        reachable: true,
        jobCount: 2,
        statusText: "Online with 2 pending/stuck print job(s)",
        error: "Queue has 2 job(s) waiting. Click 'Clear Queue' if printing is blocked.",
      }),
      get_printer_queue: () => [
        { id: 41, document_name: "Label Document", status: "Paused", pages: 1 },
        { id: 42, document_name: "Tarvik Label Print", status: "Queued / Pending", pages: 1 },
      ],
    }, connected);
    expect(screen.getByText("Live Connection Health: Office Label")).toBeInTheDocument();
    expect(screen.getByTestId("health-pill")).toHaveTextContent("2 Stuck in Spooler");
    expect(screen.getByTestId("health-pill")).toHaveClass("health-pill-error");
    expect(screen.getByText("⚠️ Stuck Print Queue (2 jobs blocking printer)")).toBeInTheDocument();
    expect(screen.getByText("Job #41: Label Document")).toBeInTheDocument();
    expect(screen.getByText("Queued / Pending")).toBeInTheDocument();
    expect(screen.getByText("Notice:")).toBeInTheDocument();
    expect(screen.getByText("Selected")).toBeInTheDocument();
  });

  it("shows the printer's own status under the probe's line when the printer answers", async () => {
    const tcp = device({ id: "tcp-10.0.0.7-9100", name: "Dock", deviceType: "tcp", ip: "10.0.0.7", port: 9100, isLikelyPrinter: true });
    await openDialog([tcp], {
      probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "TCP Printer connected at 10.0.0.7:9100", error: null }),
      query_printer_status: () => ({ byte: 0x24, text: "out of paper, printing" }),
    }, tcp);
    const panel = screen.getByRole("region", { name: "Live Connection Health" });
    expect(within(panel).getByText("TCP Printer connected at 10.0.0.7:9100")).toBeInTheDocument();
    const line = within(panel).getByTestId("printer-status");
    expect(line).toHaveTextContent("Printer status: out of paper, printing");
    expect(line).toHaveClass("health-message-error");
    expect(screen.getByTestId("health-pill")).toHaveTextContent("Ready to Print");
  });

  it("shows no status line for a printer that sends none, and one after a re-test that answers", async () => {
    const port = device({ id: "serial-/dev/rfcomm0", name: "BT Printer", deviceType: "serial", portName: "/dev/rfcomm0", isLikelyPrinter: true });
    let answer = { byte: null as number | null, text: "no status answer" };
    await openDialog([port], { query_printer_status: () => answer }, port);
    expect(screen.queryByTestId("printer-status")).toBeNull();
    expect(screen.queryByText(/no status answer/)).toBeNull();
    answer = { byte: 0, text: "ready" };
    await userEvent.click(screen.getByRole("button", { name: "Re-Test Connection" }));
    await act(settle);
    expect(screen.getByTestId("printer-status")).toHaveTextContent("Printer status: ready");
    expect(screen.getByTestId("printer-status")).not.toHaveClass("health-message-error");
  });

  it("changing the baud rate of a serial device stores it and probes again at the new rate", async () => {
    const port = device({ id: "serial-/dev/ttyUSB0", name: "USB Serial", deviceType: "serial", portName: "/dev/ttyUSB0", isLikelyPrinter: true });
    const host = await openDialog([port], {}, port);
    const before = host.argsOf("probe_printer_connection").length;
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Baud Rate:" }), "38400");
    await act(settle);
    const probes = host.argsOf("probe_printer_connection");
    expect(probes.length).toBe(before + 1);
    expect(probes.at(-1)!.target).toEqual({ type: "serial", portName: "/dev/ttyUSB0", baudRate: 38400 });
    expect(localStorage.getItem("tarvik_printer_baud_rate")).toBe("38400");
    expect(screen.getByRole("option", { name: "9600 baud (Default)" })).toBeInTheDocument();
  });

  it("shows a rate in force that none of its options names instead of pretending 9600", async () => {
    const port = device({ id: "serial-/dev/ttyUSB0", name: "USB Serial", deviceType: "serial", portName: "/dev/ttyUSB0", isLikelyPrinter: true });
    const host = fakeHost({ list_printer_devices: () => [port], probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }), get_printer_queue: () => [] }).install();
    usePrinterStore.setState({ ...idle, connectedDevice: port, baudRate: 4800 });
    render(<PrinterConnectionDialog open onClose={() => undefined} />);
    await act(settle);
    expect(host.commands()).toContain("list_printer_devices");
    expect((screen.getByRole("combobox", { name: "Baud Rate:" }) as HTMLSelectElement).value).toBe("4800");
    expect(screen.getByRole("option", { name: "4800 baud" })).toBeInTheDocument();
  });
});
