import type { PrinterDevice } from "../bridge/types";
import { usePrinterStore } from "../stores/printerStore";
import { RunProgressBar } from "./RunProgressBar";

/** Chosen by the device type alone; a device of any other type, or none given, is a serial port. */
export function printerCardStatusLine(device: PrinterDevice | null): string {
  if (!device) return "Click to connect";
  if (device.deviceType === "spooler") return "Direct Driver • Ready";
  if (device.deviceType === "tcp") return "TCP Network • Ready";
  return "Bluetooth SPP • Ready";
}

export function PrinterCard({ onOpen }: { onOpen: () => void }) {
  const device = usePrinterStore((s) => s.connectedDevice);
  return (
    <button
      type="button"
      className="printer-card"
      title="Click to configure thermal printer connection"
      onClick={onOpen}
    >
      <span className={`status-dot ${device ? "status-dot-on" : ""}`} aria-hidden />
      <span className="printer-card-text">
        <span className="printer-card-name">{device ? device.name : "No printer connected"}</span>
        <span className="printer-card-status">{printerCardStatusLine(device)}</span>
        <RunProgressBar />
      </span>
    </button>
  );
}
