import type { ConnectionDiagnostic, PrinterStatus } from "../bridge/types";

export type PillTone = "success" | "error" | "muted";

export function healthPillTone(diagnostic: ConnectionDiagnostic | null): PillTone {
  if (diagnostic && diagnostic.jobCount > 0) return "error";
  if (diagnostic?.reachable) return "success";
  return "muted";
}

export function healthPillText(diagnostic: ConnectionDiagnostic | null, isProbing: boolean): string {
  if (isProbing) return "Testing…";
  if (diagnostic?.reachable) return diagnostic.jobCount > 0 ? `${diagnostic.jobCount} Stuck in Spooler` : "Ready to Print";
  return diagnostic ? "Device Offline / Unreachable" : "Not checked yet";
}

/** The line under the pill: an error notice, else the status text, else the all-clear. */
export function healthMessage(diagnostic: ConnectionDiagnostic | null): { notice: boolean; text: string } {
  if (diagnostic?.error) return { notice: true, text: diagnostic.error };
  if (diagnostic?.statusText) return { notice: false, text: diagnostic.statusText };
  if (!diagnostic) return { notice: false, text: "No probe has reached this printer yet." };
  return { notice: false, text: "Connection verified. Device is ready for print commands." };
}

// Head open, paper jam, out of paper, out of ribbon, other error: the printer cannot print until someone acts.
const NEEDS_ATTENTION = 0x01 | 0x02 | 0x04 | 0x08 | 0x80;

/** The printer's own status under the probe's line; nothing when it did not answer. */
export function printerStatusLine(status: PrinterStatus | null): { notice: boolean; text: string } | null {
  if (!status || status.byte === null) return null;
  return { notice: (status.byte & NEEDS_ATTENTION) !== 0, text: `Printer status: ${status.text}` };
}
