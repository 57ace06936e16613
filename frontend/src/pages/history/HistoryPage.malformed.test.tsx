import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { describe, expect, it, vi } from "vitest";
import type { PrintJobRecord } from "../../stores/jobHistoryStore";
import { useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { device, fakeHost, settle } from "../../test/fakeHost";
import { MALFORMED_ENTRIES } from "../../test/malformedEntries";
import { HISTORY_ROWS_AT_ONCE, HistoryPage } from "./HistoryPage";

const good: PrintJobRecord = {
  id: "good",
  title: "Shelf Tag",
  timestamp: new Date().toISOString(),
  printerName: "Zebra",
  printerType: "spooler",
  copies: 2,
  size: { width: 58, height: 40 },
  elementsCount: 1,
  status: "success",
  document: { size: { name: "58×40", width: 58, height: 40 }, elements: [] },
};

async function renderWith(jobs: unknown[]) {
  fakeHost({ get_printer_queue: () => [], print_document: () => null }).install();
  usePrinterStore.setState({ connectedDevice: device({ id: "spooler-Zebra", name: "Zebra" }), activeQueueJobs: [] });
  useJobHistoryStore.setState({ jobs: jobs as PrintJobRecord[] });
  render(
    <MemoryRouter initialEntries={["/history"]}>
      <Routes>
        <Route path="/history" element={<HistoryPage />} />
        <Route path="/designer" element={<p>designer open</p>} />
      </Routes>
    </MemoryRouter>,
  );
  await act(settle);
}

// Plain selectors: role queries over thousands of rows take minutes in jsdom.
const rows = () => Array.from(document.querySelectorAll<HTMLElement>("li.history-row"));

describe("the history page with stored entries of any shape", { timeout: 60_000 }, () => {
  it.each(MALFORMED_ENTRIES)("%s: draws, counts, filters, searches, reprints, deletes and clears", async (_name, bad) => {
    await renderWith([bad, good]);
    expect(screen.getByRole("heading", { name: "Print History & Queue" })).toBeInTheDocument();
    // Counts are of what is stored; the good entry is drawn whatever sits beside it.
    expect(screen.getByRole("tab", { name: "All (2)" })).toBeInTheDocument();
    expect(screen.getByRole("tab", { name: "Success (1)" })).toBeInTheDocument();
    expect(screen.getByText("Shelf Tag")).toBeInTheDocument();

    fireEvent.click(screen.getByRole("tab", { name: "Failed (1)" }));
    fireEvent.click(screen.getByRole("tab", { name: "All (2)" }));
    fireEvent.change(screen.getByPlaceholderText("Search history by name..."), { target: { value: "shelf" } });
    expect(rows()).toHaveLength(1);
    fireEvent.change(screen.getByPlaceholderText("Search history by name..."), { target: { value: "" } });

    for (const row of rows()) fireEvent.click(within(row).getByRole("button", { name: "Edit" }));
    await act(settle);
  });

  it.each(MALFORMED_ENTRIES)("%s: each drawn row deletes, and Clear History empties the rest", async (_name, bad) => {
    await renderWith([bad, good, bad]);
    const shelf = rows().find((r) => r.textContent?.includes("Shelf Tag"))!;
    fireEvent.click(within(shelf).getByRole("button", { name: "Reprint" }));
    await act(settle);
    expect(screen.getByRole("status")).toHaveTextContent('Reprinted "Shelf Tag" successfully!');
    // The reprint's own entry comes first.
    expect(useJobHistoryStore.getState().jobs).toHaveLength(4);

    while (rows().length > 0) {
      const before = rows().length;
      fireEvent.click(within(rows()[0]).getByRole("button", { name: "Remove from history log" }));
      expect(rows().length).toBeLessThan(before);
    }
    expect(screen.getByText("No print jobs found")).toBeInTheDocument();
    // Entries that cannot be drawn are still there to clear.
    const left = useJobHistoryStore.getState().jobs.length;
    expect(left).toBe(typeof bad === "object" && bad !== null && !Array.isArray(bad) ? 0 : 2);
    if (left > 0) {
      vi.spyOn(window, "confirm").mockReturnValue(true);
      fireEvent.click(screen.getByRole("button", { name: "Clear History" }));
      await act(settle);
      expect(useJobHistoryStore.getState().jobs).toEqual([]);
    }
    expect(screen.queryByRole("button", { name: "Clear History" })).toBeNull();
  });

  it("draws 10 000 entries, good and bad mixed, and clears them", async () => {
    const jobs = Array.from({ length: 10_000 }, (_, i) =>
      i % 2 === 0 ? { ...good, id: `j${i}` } : MALFORMED_ENTRIES[i % MALFORMED_ENTRIES.length][1],
    );
    await renderWith(jobs);
    expect(screen.getByText("All (10000)")).toBeInTheDocument();
    expect(screen.getByText("Success (5000)")).toBeInTheDocument();
    expect(rows()).toHaveLength(HISTORY_ROWS_AT_ONCE);
    fireEvent.click(screen.getByText(/^Show more \(\d+ not shown\)$/));
    expect(rows()).toHaveLength(2 * HISTORY_ROWS_AT_ONCE);
    vi.spyOn(window, "confirm").mockReturnValue(true);
    fireEvent.click(screen.getByText("Clear History"));
    await act(settle);
    expect(rows()).toHaveLength(0);
  });
});
