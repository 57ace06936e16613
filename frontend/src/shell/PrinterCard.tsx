import { usePrinterStore } from "../stores/printerStore";

export function printerCardStatusLine(deviceType: string | undefined): string {
  if (deviceType === undefined) return "Click to connect";
  if (deviceType === "spooler") return "Direct Driver • Ready";
  if (deviceType === "tcp") return "TCP Network • Ready";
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
        <span className="printer-card-status">{printerCardStatusLine(device?.deviceType)}</span>
      </span>
    </button>
  );
}
