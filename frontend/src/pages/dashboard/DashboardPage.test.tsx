import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { beforeEach, describe, expect, it } from "vitest";
import type { PrinterDevice } from "../../bridge/types";
import { useDesignerStore } from "../../designer/designerStore";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { usePrinterStore } from "../../stores/printerStore";
import { LABEL_TEMPLATES } from "../../templates/catalogue";
import { device, fakeHost, settle, type Handler } from "../../test/fakeHost";
import { DashboardPage } from "./DashboardPage";

const zebra = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra", isLikelyPrinter: true, isRecommended: true, detail: "usb • Zebra", jobCount: 0 });
const laser = device({ id: "spooler-Laser", name: "Laser", category: "system", detail: "ipp" });

const earlierElement = { id: "old", type: "line" as const, x: 1, y: 1, width: 5, thickness: 1 };

async function renderDashboard(
  { devices = [laser, zebra], connected = null as PrinterDevice | null, baudRate = 9600, handlers = {} as Record<string, Handler> } = {},
) {
  const host = fakeHost({
    list_printer_devices: () => devices,
    probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }),
    get_printer_queue: () => [],
    ...handlers,
  }).install();
  usePrinterStore.setState({ connectedDevice: connected, discoveredDevices: [], baudRate, lastError: null, lastSuccessMessage: null });
  const view = render(
    <MemoryRouter initialEntries={["/"]}>
      <Routes>
        <Route path="/" element={<DashboardPage />} />
        <Route path="/designer" element={<p>designer open</p>} />
        <Route path="/history" element={<p>history open</p>} />
      </Routes>
    </MemoryRouter>,
  );
  await act(settle);
  return { host, view };
}

beforeEach(() => {
  useDesignerStore.getState().loadTemplate({ size: LABEL_SIZE_PRESETS[2], elements: [earlierElement] });
});

// Whole pages with their thumbnails draw slowly on a busy 2-core machine.
describe("DashboardPage", { timeout: 20_000 }, () => {
  it("scans when it opens and connects the best device, which the status card shows", async () => {
    const { host } = await renderDashboard();
    expect(host.commands()[0]).toBe("list_printer_devices");
    const card = within(screen.getByRole("region", { name: "Printer status" }));
    expect(card.getByRole("heading", { name: "Zebra" })).toBeInTheDocument();
    expect(card.getByText("Direct System Driver")).toBeInTheDocument();
    expect(card.getByText("usb • Zebra • Ready to print")).toBeInTheDocument();
    expect(card.getByLabelText("Printer")).toBeInTheDocument();
    expect(card.getByRole("button", { name: "Send Test Label" })).toBeEnabled();
    expect(card.queryByRole("button", { name: "Clear Queue" })).toBeNull();
  });

  it.each([
    ["a TCP device", device({ id: "tcp-1", name: "Net", deviceType: "tcp", detail: "TCP" }), 9600, "Network", "TCP Socket"],
    ["a serial device at 19200", device({ id: "serial-x", name: "BT", deviceType: "serial", detail: "SPP" }), 19200, "Bluetooth", "Bluetooth SPP (19200 baud)"],
  ])("%s shows its icon and badge", async (_name, connected, baudRate, icon, badge) => {
    await renderDashboard({ devices: [connected], connected, baudRate });
    const card = within(screen.getByRole("region", { name: "Printer status" }));
    expect(card.getByLabelText(icon)).toBeInTheDocument();
    expect(card.getByText(badge)).toBeInTheDocument();
  });

  it("a device holding stuck jobs shows the warning and Clear Queue, which clears its queue", async () => {
    const stuck = { ...zebra, jobCount: 2 };
    const { host } = await renderDashboard({ devices: [stuck], connected: stuck, handlers: { clear_printer_jobs: () => null } });
    const card = within(screen.getByRole("region", { name: "Printer status" }));
    expect(card.getByText("⚠️ 2 Stuck Job(s)")).toBeInTheDocument();
    expect(card.getByText("Print spooler is holding 2 stuck job(s). Click 'Clear Queue' or configure ports.")).toBeInTheDocument();
    await userEvent.click(card.getByRole("button", { name: "Clear Queue" }));
    await act(settle);
    expect(host.argsOf("clear_printer_jobs")).toEqual([{ printerName: "Zebra" }]);
    expect(screen.getByText("Cleared all stuck print jobs for Zebra")).toBeInTheDocument();
  });

  it("with nothing found, offers 1-Click Connect; a failure shows in the error banner until its ✕", async () => {
    await renderDashboard({ devices: [], handlers: { auto_detect_printer: () => { throw "No thermal printer found"; } } });
    const card = within(screen.getByRole("region", { name: "Printer status" }));
    expect(card.getByRole("heading", { name: "No Thermal Printer Connected" })).toBeInTheDocument();
    expect(card.getByLabelText("Bluetooth")).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent("No printer or COM ports found. Make sure Bluetooth or USB is active.");
    await userEvent.click(card.getByRole("button", { name: "⚡ 1-Click Connect" }));
    await act(settle);
    expect(screen.getByRole("alert")).toHaveTextContent("Auto-detect failed: No thermal printer found");
    await userEvent.click(within(screen.getByRole("alert")).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("1-Click Connect is disabled while a scan runs", async () => {
    await renderDashboard({ devices: [] });
    act(() => usePrinterStore.setState({ isScanning: true }));
    expect(screen.getByRole("button", { name: "⚡ 1-Click Connect" })).toBeDisabled();
    act(() => usePrinterStore.setState({ isScanning: false, isConnecting: true }));
    expect(screen.getByRole("button", { name: "Detecting…" })).toBeDisabled();
  });

  it("a template under New opens as an exact copy in the designer", async () => {
    await renderDashboard();
    const first = LABEL_TEMPLATES[0];
    const card = screen.getByTitle(`Open ${first.name}`);
    expect(within(card).getByText("58×40mm")).toBeInTheDocument();
    await userEvent.click(card);
    expect(screen.getByText("designer open")).toBeInTheDocument();
    const designer = useDesignerStore.getState();
    expect(designer.labelSize).toEqual(first.size);
    expect(designer.elements).toEqual(first.elements);
    // One change: Undo takes back the template, as the toast's Undo does.
    expect(designer.canUndo).toBe(true);
  });

  it.each([
    ["the Blank Label card", () => screen.getByTitle("Create a new label from scratch")],
    ["New Blank Label", () => screen.getByRole("button", { name: "New Blank Label" })],
  ])("%s opens an empty label of the first preset, undoable", async (_name, control) => {
    await renderDashboard();
    expect(within(screen.getByTitle("Create a new label from scratch")).getByText("58×40mm")).toBeInTheDocument();
    await userEvent.click(control());
    expect(screen.getByText("designer open")).toBeInTheDocument();
    const designer = useDesignerStore.getState();
    expect(designer.labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
    expect(designer.elements).toEqual([]);
    act(() => designer.undo());
    expect(useDesignerStore.getState().elements).toEqual([earlierElement]);
  });

  it("New shows the blank card and the first four templates", async () => {
    await renderDashboard();
    const row = within(screen.getByRole("region", { name: "New" }));
    const cards = row.getAllByRole("button").filter((b) => b.classList.contains("new-card"));
    expect(cards.map((c) => c.getAttribute("title"))).toEqual([
      "Create a new label from scratch",
      ...LABEL_TEMPLATES.slice(0, 4).map((t) => `Open ${t.name}`),
    ]);
  });

  it("the catalogue filters by category and search; only the card's button opens it", async () => {
    await renderDashboard();
    const catalogue = () => within(screen.getByTestId("template-catalogue"));
    expect(catalogue().getAllByRole("article")).toHaveLength(LABEL_TEMPLATES.length);

    await userEvent.click(screen.getByRole("button", { name: "Food & Deli" }));
    expect(screen.getByRole("button", { name: "Food & Deli" })).toHaveAttribute("aria-pressed", "true");
    expect(catalogue().getAllByRole("heading").map((h) => h.textContent)).toEqual(["Food Expiration & Allergen Tag"]);

    fireEvent.change(screen.getByPlaceholderText("Search for a template..."), { target: { value: "shipping" } });
    expect(catalogue().queryAllByRole("article")).toHaveLength(0);

    await userEvent.click(screen.getByRole("button", { name: "All Templates" }));
    const cards = catalogue().getAllByRole("article");
    expect(cards.map((c) => c.getAttribute("data-template-id"))).toEqual(["shipping-4x6", "amazon-fba-4x6"]);
    expect(within(cards[0]).getByText("101.6×152.4mm")).toBeInTheDocument();
    expect(within(cards[0]).getByText("22 elements")).toBeInTheDocument();

    await userEvent.click(within(cards[0]).getByRole("heading"));
    await userEvent.click(within(cards[0]).getByText(/Full logistics shipping label/));
    expect(screen.queryByText("designer open")).toBeNull();

    await userEvent.click(within(cards[1]).getByRole("button", { name: "Customize & Print" }));
    expect(screen.getByText("designer open")).toBeInTheDocument();
    expect(useDesignerStore.getState().elements).toEqual(LABEL_TEMPLATES.find((t) => t.id === "amazon-fba-4x6")!.elements);
  });

  it("category and search start afresh on each visit", async () => {
    const { view } = await renderDashboard();
    await userEvent.click(screen.getByRole("button", { name: "Medical & Lab" }));
    fireEvent.change(screen.getByPlaceholderText("Search for a template..."), { target: { value: "tube" } });
    view.unmount();
    await renderDashboard();
    expect(screen.getByRole("button", { name: "All Templates" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByPlaceholderText("Search for a template...")).toHaveValue("");
  });

  it("Blank Canvas Presets offers every preset but Custom and opens the chosen size", async () => {
    await renderDashboard();
    const section = within(screen.getByRole("region", { name: "Blank Canvas Presets" }));
    const buttons = section.getAllByRole("button");
    expect(buttons).toHaveLength(6);
    expect(buttons.map((b) => b.textContent)).toEqual(
      LABEL_SIZE_PRESETS.slice(0, 6).map((p) => `${p.name}${p.width} × ${p.height} mm (203 DPI)`),
    );
    expect(section.getByText("101.6 × 152.4 mm (203 DPI)")).toBeInTheDocument();
    await userEvent.click(buttons[5]);
    expect(useDesignerStore.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[5]);
    expect(useDesignerStore.getState().elements).toEqual([]);
  });

  it("the presets name the connected printer's resolution", async () => {
    await renderDashboard({ connected: { ...zebra, language: "zpl", dotsPerMm: 12 } });
    const section = within(screen.getByRole("region", { name: "Blank Canvas Presets" }));
    expect(section.getByText("101.6 × 152.4 mm (300 DPI)")).toBeInTheDocument();
  });

  it("Configure Ports opens the page's own connection dialog", async () => {
    await renderDashboard();
    await userEvent.click(screen.getByRole("button", { name: "Configure Ports" }));
    expect(screen.getByRole("dialog", { name: "Connect Thermal Printer" })).toBeInTheDocument();
  });

  it("More templates scrolls smoothly to the catalogue", async () => {
    await renderDashboard();
    const catalogue = screen.getByRole("region", { name: "Template catalogue" });
    const calls: unknown[] = [];
    catalogue.scrollIntoView = (arg?: unknown) => void calls.push(arg);
    await userEvent.click(screen.getByRole("button", { name: "More templates" }));
    expect(calls).toEqual([{ behavior: "smooth", block: "start" }]);
  });
});
