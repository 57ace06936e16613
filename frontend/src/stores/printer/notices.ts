/** The store's last error and last success, shown by the pages until they clear them. */
export interface PrinterNotices {
  lastError: string | null;
  lastSuccessMessage: string | null;
  clearError: () => void;
  clearSuccessMessage: () => void;
}

/** The part of zustand's `set` a job's actions use: a partial state merged in. */
export type SetPart<S> = (partial: Partial<S>) => void;

export function createPrinterNotices(set: SetPart<PrinterNotices>): PrinterNotices {
  return {
    lastError: null,
    lastSuccessMessage: null,
    clearError: () => set({ lastError: null }),
    clearSuccessMessage: () => set({ lastSuccessMessage: null }),
  };
}
