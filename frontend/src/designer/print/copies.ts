// Copies as typed into a number field: its whole number, or 1 when it is empty or below 1.
// Neither field caps what is typed; only the step buttons stop at their limits.

export function copiesFromField(text: string): number {
  const n = Number.parseInt(text.trim(), 10);
  return Number.isFinite(n) && n >= 1 ? n : 1;
}

export const DIALOG_COPIES_MAX = 999;

/** The most copies one PRINT command takes; the host writes more as this many. */
export const PRINTER_COPIES_MAX = 999_999_999;
export const COPIES_CAPPED_TEXT = "Copies above 999 999 999 are printed as 999 999 999.";
export const SIDEBAR_COPIES_MAX = 99;

/** "−" in the print dialog: one less, never below 1. */
export function copiesDown(copies: number): number {
  return Math.max(1, copies - 1);
}

/** "+" in the print dialog: one more, never above 999 (a typed 1500 becomes 999). */
export function copiesUp(copies: number): number {
  return Math.min(DIALOG_COPIES_MAX, copies + 1);
}
