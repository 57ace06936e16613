export type StatusFilter = "all" | "success" | "failed";

export interface HistoryCounts {
  total: number;
  successful: number;
  failed: number;
}

/** Counts over the stored entries, whatever they hold. */
export function historyCounts(jobs: readonly unknown[]): HistoryCounts {
  const successful = jobs.filter((j) => (j as { status?: unknown } | null)?.status === "success").length;
  return { total: jobs.length, successful, failed: jobs.length - successful };
}

interface Filterable {
  status: string;
  title: string;
  printerName: string;
}

/** Entries of the chosen status whose title or printer name holds the search text as typed. */
export function filterHistory<T extends Filterable>(jobs: readonly T[], filter: StatusFilter, search: string): T[] {
  // Blank means no search; otherwise the text is matched as typed, spaces included.
  const query = search.trim() === "" ? "" : search.toLowerCase();
  return jobs.filter(
    (j) =>
      (filter === "all" || j.status === filter) &&
      (query === "" ||
        j.title.toLowerCase().includes(query) ||
        j.printerName.toLowerCase().includes(query)),
  );
}

export { sizeText } from "./historyEntries";

/** A printer name up to its first space, for the narrow stat card. */
export function firstWord(name: string): string {
  const space = name.indexOf(" ");
  return space < 0 ? name : name.slice(0, space);
}
