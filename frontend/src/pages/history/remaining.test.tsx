import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { describe, expect, it, vi } from "vitest";
import type { LabelDocument } from "../../labels/types";
import { type PrintJobRecord, useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { device, fakeHost, settle } from "../../test/fakeHost";
import { HistoryPage } from "./HistoryPage";

// A page render and a click on a loaded machine take more than the default 5 s.
vi.setConfig({ testTimeout: 30_000 });

const zebra = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra" });
const doc: LabelDocument = {
  size: { name: "Bin", width: 58, height: 40 },
  elements: [{ id: "t", type: "text", x: 1, y: 1, content: "{{Location}} #{{#}}", fontSize: "2", bold: false, width: 10, height: 4 }],
};
const rows = Array.from({ length: 1000 }, (_, i) => ({ Location: `R-${String(i)}` }));

function cancelledRun(overrides: Partial<PrintJobRecord> = {}): PrintJobRecord {
  return {
    id: "job-cancelled",
    title: "Bin × 1000 rows",
    timestamp: new Date().toISOString(),
    printerName: "Zebra",
    printerType: "spooler",
    copies: 1,
    size: { width: 58, height: 40, name: "Bin" },
    elementsCount: 1,
    status: "failed",
    errorMessage: "Printing cancelled after 340 of 1 000 labels.",
    document: doc,
    batch: { rows, serial: { start: 41, step: 1, width: 5 }, quantityColumn: null, options: { copies: 1, density: 9 } },
    labelsSent: 340,
    ...overrides,
  };
}

async function renderHistory(jobs: PrintJobRecord[]) {
  const host = fakeHost({ get_printer_queue: () => [], print_batch: () => null }).install();
  useJobHistoryStore.setState({ jobs });
  usePrinterStore.setState({ connectedDevice: zebra, activeQueueJobs: [], activeRun: null });
  render(
    <MemoryRouter>
      <HistoryPage />
    </MemoryRouter>,
  );
  await act(settle);
  return host;
}

describe("a run that stopped part-way, in the history", () => {
  it("shows how far it came and prints exactly the remaining rows, serial numbers going on", async () => {
    const host = await renderHistory([cancelledRun()]);
    expect(screen.getByText("Printing cancelled after 340 of 1 000 labels.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Print the remaining 660" }));
    await act(settle);
    expect(host.argsOf("print_batch")).toEqual([
      {
        target: { type: "spooler", printerName: "Zebra" },
        document: doc,
        options: { copies: 1, density: 9 },
        rows: rows.slice(340),
        serial: { start: 381, step: 1, width: 5 },
        quantityColumn: null,
        jobId: expect.any(String),
      },
    ]);
    expect(screen.getByRole("status")).toHaveTextContent('Printed the remaining 660 labels of "Bin × 1000 rows" successfully!');
    expect(useJobHistoryStore.getState().jobs[0]).toMatchObject({ status: "success", title: "Bin × 660 rows" });
  });

  it.each([
    ["a run that printed whole", { status: "success" as const, errorMessage: undefined, labelsSent: undefined }],
    ["a run that failed before anything went out", { labelsSent: undefined, errorMessage: "Failed to connect" }],
    ["a run whose every label went out", { labelsSent: 1000 }],
  ])("%s offers no remaining labels", async (_name, overrides) => {
    await renderHistory([cancelledRun(overrides)]);
    expect(screen.getByRole("button", { name: "Reprint" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Print the remaining/ })).toBeNull();
  });
});
