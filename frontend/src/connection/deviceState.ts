import type { ConnectionDiagnostic, PrinterDevice } from "../bridge/types";

/** What the studio last found of the connected printer: "ready" only once a probe reached it. */
export type DeviceState = "ready" | "offline" | "unchecked";

export function deviceState(
  device: PrinterDevice,
  diagnostic: ConnectionDiagnostic | null,
  diagnosticFor: string | null,
): DeviceState {
  if (!diagnostic || diagnosticFor !== device.id) return "unchecked";
  return diagnostic.reachable ? "ready" : "offline";
}

export function deviceStateWord(state: DeviceState): string {
  if (state === "ready") return "Ready";
  if (state === "offline") return "Offline";
  return "Not checked yet";
}
