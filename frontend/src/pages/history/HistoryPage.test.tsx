import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { PrinterDevice } from "../../bridge/types";
import { useDesignerStore } from "../../designer/designerStore";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelDocument } from "../../labels/types";
import { type PrintJobRecord, historySeed, useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { useSettingsStore } from "../../stores/settingsStore";
import { device, fakeHost, settle, type Handler } from "../../test/fakeHost";
import { HistoryPage } from "./HistoryPage";

const zebra = device({ id: "spooler-Zebra", name: "Zebra Label ZD420", printerName: "Zebra", detail: "usb" });

const doc: LabelDocument = {
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements: [{ id: "t1", type: "text", x: 5, y: 5, content: "Hi", fontSize: "2", bold: false, width: 20, height: 4 }],
};

function printed(overrides: Partial<PrintJobRecord> = {}): PrintJobRecord {
  return {
    id: "job-printed",
    title: "Shelf Tag",
    timestamp: new Date(Date.now() - 90_000).toISOString(),
    printerName: "Zebra Label ZD420",
    printerType: "spooler",
    copies: 3,
    size: { width: 58, height: 40, name: "58×40mm (Retail / Barcode)" },
    elementsCount: 1,
    status: "success",
    document: doc,
    ...overrides,
  };
}

async function renderHistory({
  jobs = historySeed(),
  connected = zebra as PrinterDevice | null,
  handlers = {} as Record<string, Handler>,
} = {}) {
  const host = fakeHost({
    get_printer_queue: () => [],
    probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }),
    ...handlers,
  }).install();
  useJobHistoryStore.setState({ jobs });
  usePrinterStore.setState({ connectedDevice: connected, activeQueueJobs: [], lastError: null, lastSuccessMessage: null });
  render(
    <MemoryRouter initialEntries={["/history"]}>
      <Routes>
        <Route path="/history" element={<HistoryPage />} />
        <Route path="/designer" element={<p>designer open</p>} />
      </Routes>
    </MemoryRouter>,
  );
  await act(settle);
  return host;
}

const rows = () => within(screen.getByTestId("history-list")).getAllByRole("listitem");

beforeEach(() => {
  useDesignerStore.getState().loadTemplate({ size: LABEL_SIZE_PRESETS[2], elements: [] });
  useSettingsStore.getState().resetDefaults();
});

describe("HistoryPage", { timeout: 20_000 }, () => {
  it("with the two seed entries: counts, no Reprint, and Edit opens the designer unchanged", async () => {
    await renderHistory();
    expect(screen.getByRole("tab", { name: "All (2)" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByRole("tab", { name: "Success (2)" })).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Failed (0)" })).toBeInTheDocument();
    expect(screen.getByText("Total Jobs Dispatched").previousSibling).toHaveTextContent("2");
    expect(rows()).toHaveLength(2);
    expect(screen.queryByRole("button", { name: "Reprint" })).toBeNull();
    const first = within(rows()[0]);
    expect(first.getByText("Amazon FBA Carton Barcode")).toBeInTheDocument();
    expect(first.getByText("2x")).toBeInTheDocument();
    expect(first.getByText("45m ago")).toBeInTheDocument();
    expect(first.getByText('4"×6" Shipping')).toBeInTheDocument();
    expect(first.getByText("Printed")).toBeInTheDocument();
    await userEvent.click(first.getByRole("button", { name: "Edit" }));
    expect(screen.getByText("designer open")).toBeInTheDocument();
    expect(useDesignerStore.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[2]);
    expect(useDesignerStore.getState().elements).toEqual([]);
  });

  it("reads the queue when it opens; stuck jobs turn the queue card red with a Clear button that empties it", async () => {
    let queue = [{ id: 7, document_name: "Tarvik Label Print", status: "error", pages: 1 }];
    const host = await renderHistory({
      handlers: {
        get_printer_queue: () => queue,
        clear_printer_jobs: () => {
          queue = [];
          return null;
        },
        list_printer_devices: () => [zebra],
      },
    });
    expect(host.argsOf("get_printer_queue")).toEqual([{ printerName: "Zebra" }]);
    expect(screen.getByText("⚠️ Stuck Queue Jobs")).toBeInTheDocument();
    expect(screen.getByText("Active Printer").previousSibling).toHaveTextContent("Zebra");
    expect(screen.getByTitle("Zebra Label ZD420")).toHaveTextContent(/^Zebra$/);
    expect(screen.getByText("⚠️ Stuck Queue Jobs").closest(".stat-card")).toHaveClass("stat-card-error");
    await userEvent.click(screen.getByRole("button", { name: "Clear" }));
    await act(settle);
    expect(host.argsOf("clear_printer_jobs")).toEqual([{ printerName: "Zebra" }]);
    expect(screen.getByText("Windows Spooler Queue")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Clear" })).toBeNull();
  });

  it("without a device: None, Offline, and the plain queue card", async () => {
    await renderHistory({ connected: null });
    expect(screen.getByText("No Printer Connected")).toBeInTheDocument();
    expect(screen.getByTitle("Offline")).toHaveTextContent("None");
    expect(screen.getByText("Windows Spooler Queue")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Clear" })).toBeNull();
  });

  it("Reprint of a run of labels sends the same rows, serial, quantities and options again", async () => {
    const batch = {
      rows: [{ Name: "Tea" }, { Name: "Coffee" }],
      serial: { start: 7, step: 2, width: 3 },
      quantityColumn: null,
      options: { copies: 2, density: 5, speed: 3, paperType: "black", autoCut: false },
    };
    const host = await renderHistory({
      jobs: [printed({ title: "Shelf Tag × 2 rows", batch })],
      handlers: { print_batch: () => null },
    });
    useSettingsStore.getState().updateSettings({ density: 13, autoCut: true });
    await userEvent.click(screen.getByRole("button", { name: "Reprint" }));
    await act(settle);
    expect(host.commands()).not.toContain("print_document");
    expect(host.argsOf("print_batch")).toEqual([
      {
        target: { type: "spooler", printerName: "Zebra" },
        document: doc,
        options: batch.options,
        rows: batch.rows,
        serial: batch.serial,
        quantityColumn: null,
        jobId: expect.any(String),
      },
    ]);
    expect(screen.getByRole("status")).toHaveTextContent('Reprinted "Shelf Tag × 2 rows" successfully!');
    expect(useJobHistoryStore.getState().jobs[0]).toMatchObject({ title: "58×40mm (Retail / Barcode) × 2 rows", batch });
  });

  it("Reprint sends the stored document with the entry's copies and today's settings, then adds a new entry on top", async () => {
    let release: () => void = () => undefined;
    const host = await renderHistory({
      jobs: [printed()],
      handlers: { print_document: () => new Promise<null>((resolve) => (release = () => resolve(null))) },
    });
    useSettingsStore.getState().updateSettings({ density: 13, autoCut: true });
    expect(within(rows()[0]).getByText("1m ago")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Reprint" }));
    expect(screen.getByRole("button", { name: "Sending…" })).toBeDisabled();
    await act(async () => {
      release();
      await settle();
    });
    expect(host.argsOf("print_document")).toEqual([
      {
        target: { type: "spooler", printerName: "Zebra" },
        document: doc,
        options: { copies: 3, density: 13, speed: 4, autoCut: true },
        jobId: expect.any(String),
      },
    ]);
    expect(screen.getByRole("status")).toHaveTextContent('Reprinted "Shelf Tag" successfully!');
    expect(rows()).toHaveLength(2);
    expect(useJobHistoryStore.getState().jobs[1].id).toBe("job-printed");
    expect(within(rows()[0]).getByText("Just now")).toBeInTheDocument();
    expect(screen.getAllByRole("button", { name: "Reprint" })).toHaveLength(2);
  });

  it.each([
    ["a failing printer", zebra, "Reprint failed: Connection refused", 2],
    ["no printer", null, "Please connect a thermal printer first.", 1],
  ])("Reprint with %s shows its notice", async (_name, connected, text, entries) => {
    await renderHistory({ jobs: [printed({ copies: 0 })], connected, handlers: { print_document: () => { throw "Connection refused"; } } });
    await userEvent.click(screen.getByRole("button", { name: "Reprint" }));
    await act(settle);
    expect(screen.getByRole("status")).toHaveTextContent(text);
    expect(rows()).toHaveLength(entries);
    if (entries === 2) {
      const failed = within(rows()[0]);
      expect(failed.getByText("Error")).toBeInTheDocument();
      expect(failed.getByText("Connection refused")).toBeInTheDocument();
      expect(failed.getByText("1x")).toBeInTheDocument();
    }
    for (const button of screen.getAllByRole("button", { name: "Reprint" })) expect(button).toBeEnabled();
  });

  it("Edit of an entry with its document re-adds the elements with new ids, snapped", async () => {
    await renderHistory({ jobs: [printed()] });
    await userEvent.click(screen.getByRole("button", { name: "Edit" }));
    expect(screen.getByText("designer open")).toBeInTheDocument();
    const designer = useDesignerStore.getState();
    expect(designer.labelSize).toEqual(doc.size);
    expect(designer.elements).toHaveLength(1);
    expect(designer.elements[0].id).not.toBe("t1");
    expect([designer.elements[0].x, designer.elements[0].y]).toEqual([6, 6]);
  });

  it("filters by tab and search; deleting the last failed entry leaves the empty state", async () => {
    await renderHistory({
      jobs: [printed({ id: "f", status: "failed", errorMessage: "Paper out", title: "Carton" }), ...historySeed()],
    });
    await userEvent.type(screen.getByPlaceholderText("Search history by name..."), "usb");
    expect(rows().map((r) => r.getAttribute("data-job-id"))).toEqual(["job-init-01"]);
    await userEvent.clear(screen.getByPlaceholderText("Search history by name..."));
    await userEvent.click(screen.getByRole("tab", { name: "Failed (1)" }));
    expect(rows()).toHaveLength(1);
    expect(within(rows()[0]).getByText("Paper out")).toBeInTheDocument();
    await userEvent.click(within(rows()[0]).getByRole("button", { name: "Remove from history log" }));
    expect(screen.getByText("No print jobs found")).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Failed (0)" })).toBeInTheDocument();
    expect(useJobHistoryStore.getState().jobs.map((j) => j.id)).toEqual(["job-init-01", "job-init-02"]);
    await userEvent.click(screen.getByRole("button", { name: "Create New Label" }));
    expect(screen.getByText("designer open")).toBeInTheDocument();
  });

  it("Clear History asks first: no keeps everything, yes empties it with a notice that hides after 4 s", async () => {
    await renderHistory();
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    await userEvent.click(screen.getByRole("button", { name: "Clear History" }));
    expect(confirm).toHaveBeenLastCalledWith("Clear all print history records?");
    expect(rows()).toHaveLength(2);
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      await act(async () => screen.getByRole("button", { name: "Clear History" }).click());
      expect(screen.getByText("Print history cleared.")).toBeInTheDocument();
      expect(screen.getByText("No print jobs found")).toBeInTheDocument();
      expect(screen.queryByRole("button", { name: "Clear History" })).toBeNull();
      act(() => vi.advanceTimersByTime(3900));
      expect(screen.getByText("Print history cleared.")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(100));
      expect(screen.queryByText("Print history cleared.")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
