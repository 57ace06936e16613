import { create } from "zustand";
import type { SerialNumbering } from "../hostRules/placeholders";
import type { LabelDocument, PrintOptions } from "../labels/types";
import { isoBefore, newId, nowIso } from "./ids";
import { STORAGE_KEYS, readJson, writeJson } from "./storage";

export const HISTORY_LIMIT = 100;

export interface PrintJobRecord {
  id: string;
  title: string;
  timestamp: string;
  printerName: string;
  printerType: string;
  copies: number;
  size: { width: number; height: number; name?: string };
  elementsCount: number;
  status: "success" | "failed";
  errorMessage?: string;
  document?: LabelDocument;
  /** A run of labels from data: what "Reprint" sends again, exactly. */
  batch?: PrintBatch;
  /** The values of a single label's "{{?Name}}" fields, so that a reprint repeats them. */
  values?: Record<string, string>;
  /** A run cancelled or stopped part-way: the labels that went out before it stopped. */
  labelsSent?: number;
}

/** The rows of a run of labels and how they print. */
export interface PrintBatch {
  rows: Record<string, string>[];
  serial: SerialNumbering;
  quantityColumn: string | null;
  options?: PrintOptions;
  /** Labels numbered without data: sent as "count", the rows left empty. */
  count?: number;
  /** The values of the "{{?Name}}" fields. */
  values?: Record<string, string>;
}

/** What addJob takes: a record whose id and timestamp may be left to it. */
export type NewPrintJob = Omit<PrintJobRecord, "id" | "timestamp"> & { id?: string; timestamp?: string };

export interface JobHistoryState {
  jobs: PrintJobRecord[];
  addJob: (job: NewPrintJob) => PrintJobRecord;
  deleteJob: (id: string) => void;
  /** Removes this very entry: for entries without an id of their own. */
  deleteEntry: (entry: unknown) => void;
  clearHistory: () => void;
  /** Answers once every change so far is kept: true, or false when the last write failed. */
  persisted: () => Promise<boolean>;
}

const MINUTE = 60_000;

export function historySeed(now = Date.now()): PrintJobRecord[] {
  return [
    {
      id: "job-init-01",
      title: "Amazon FBA Carton Barcode",
      timestamp: isoBefore(45 * MINUTE, now),
      printerName: "Thermal Label Printer (USB)",
      printerType: "spooler",
      copies: 2,
      size: { width: 101.6, height: 152.4, name: '4"×6" Shipping' },
      elementsCount: 6,
      status: "success",
    },
    {
      id: "job-init-02",
      title: "Retail Jewelry Price Tag",
      timestamp: isoBefore(180 * MINUTE, now),
      printerName: "Bluetooth Thermal Printer",
      printerType: "serial",
      copies: 5,
      size: { width: 58, height: 40, name: "58×40mm" },
      elementsCount: 4,
      status: "success",
    },
  ];
}

function loadJobs(): PrintJobRecord[] {
  const stored = readJson(STORAGE_KEYS.jobHistory);
  if (stored && Array.isArray(stored.value)) return stored.value as PrintJobRecord[];
  return historySeed();
}

export function createJobHistoryStore() {
  let lastWrite = Promise.resolve(true);
  const persist = (jobs: PrintJobRecord[]) => {
    lastWrite = writeJson(STORAGE_KEYS.jobHistory, jobs);
  };
  return create<JobHistoryState>()((set, get) => ({
    jobs: loadJobs(),

    addJob: (job) => {
      const { id, timestamp, ...rest } = job;
      const record: PrintJobRecord = { id: id || newId(), timestamp: timestamp || nowIso(), ...rest };
      const jobs = [record, ...get().jobs].slice(0, HISTORY_LIMIT);
      persist(jobs);
      set({ jobs });
      return record;
    },

    deleteJob: (id) => {
      // Entries restored from elsewhere may be null or no objects at all; they are left alone.
      const jobs = get().jobs.filter((j) => (typeof j === "object" && j !== null ? j.id : undefined) !== id);
      persist(jobs);
      set({ jobs });
    },

    deleteEntry: (entry) => {
      const jobs = get().jobs.filter((j) => j !== entry);
      persist(jobs);
      set({ jobs });
    },

    clearHistory: () => {
      persist([]);
      set({ jobs: [] });
    },

    persisted: () => lastWrite,
  }));
}

export const useJobHistoryStore = createJobHistoryStore();
