import type { ConnectionDiagnostic } from "../bridge/types";

export type PillTone = "success" | "error" | "muted";

export function healthPillTone(diagnostic: ConnectionDiagnostic | null): PillTone {
  if (diagnostic && diagnostic.jobCount > 0) return "error";
  if (diagnostic?.reachable) return "success";
  return "muted";
}

export function healthPillText(diagnostic: ConnectionDiagnostic | null, isProbing: boolean): string {
  if (isProbing) return "Testing…";
  if (diagnostic?.reachable) return diagnostic.jobCount > 0 ? `${diagnostic.jobCount} Stuck in Spooler` : "Ready to Print";
  return "Device Offline / Unreachable";
}

/** The line under the pill: an error notice, else the status text, else the all-clear. */
export function healthMessage(diagnostic: ConnectionDiagnostic | null): { notice: boolean; text: string } {
  if (diagnostic?.error) return { notice: true, text: diagnostic.error };
  if (diagnostic?.statusText) return { notice: false, text: diagnostic.statusText };
  return { notice: false, text: "Connection verified. Device is ready for print commands." };
}
