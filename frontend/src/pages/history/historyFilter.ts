import type { PrintJobRecord } from "../../stores/jobHistoryStore";

export type StatusFilter = "all" | "success" | "failed";

export interface HistoryCounts {
  total: number;
  successful: number;
  failed: number;
}

export function historyCounts(jobs: readonly PrintJobRecord[]): HistoryCounts {
  const successful = jobs.filter((j) => j.status === "success").length;
  return { total: jobs.length, successful, failed: jobs.length - successful };
}

/** Entries of the chosen status whose title or printer name holds the search text as typed. */
export function filterHistory(jobs: readonly PrintJobRecord[], filter: StatusFilter, search: string): PrintJobRecord[] {
  // Blank means no search; otherwise the text is matched as typed, spaces included.
  const query = search.trim() === "" ? "" : search.toLowerCase();
  return jobs.filter(
    (j) =>
      (filter === "all" || j.status === filter) &&
      (query === "" ||
        String(j.title ?? "").toLowerCase().includes(query) ||
        String(j.printerName ?? "").toLowerCase().includes(query)),
  );
}

export function sizeText(size: PrintJobRecord["size"] | undefined): string {
  if (!size) return "";
  return size.name ? size.name : `${size.width}×${size.height}mm`;
}

/** A printer name up to its first space, for the narrow stat card. */
export function firstWord(name: string): string {
  const space = name.indexOf(" ");
  return space < 0 ? name : name.slice(0, space);
}
