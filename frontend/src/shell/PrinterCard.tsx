import type { PrinterDevice } from "../bridge/types";
import { type DeviceState, deviceState, deviceStateWord } from "../connection/deviceState";
import { usePrinterStore } from "../stores/printerStore";
import { RunProgressBar } from "./RunProgressBar";

/** Chosen by the device type; a device of any other type is a serial port. Ready only once a probe reached it. */
export function printerCardStatusLine(device: PrinterDevice | null, state: DeviceState): string {
  if (!device) return "Click to connect";
  const word = deviceStateWord(state);
  if (device.deviceType === "spooler") return `Direct Driver • ${word}`;
  if (device.deviceType === "tcp") return `TCP Network • ${word}`;
  return `Bluetooth SPP • ${word}`;
}

export function PrinterCard({ onOpen }: { onOpen: () => void }) {
  const device = usePrinterStore((s) => s.connectedDevice);
  const state = usePrinterStore((s) => (s.connectedDevice ? deviceState(s.connectedDevice, s.diagnostic, s.diagnosticFor) : "unchecked"));
  return (
    <button
      type="button"
      className="printer-card"
      title="Click to configure thermal printer connection"
      onClick={onOpen}
    >
      <span className={`status-dot ${device && state === "ready" ? "status-dot-on" : ""}`} aria-hidden />
      <span className="printer-card-text">
        <span className="printer-card-name">{device ? device.name : "No printer connected"}</span>
        <span className="printer-card-status" data-testid="printer-card-status">
          {printerCardStatusLine(device, state)}
        </span>
        <RunProgressBar />
      </span>
    </button>
  );
}
