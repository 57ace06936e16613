import { Bluetooth, Play, Printer, Wifi } from "lucide-react";
import { deviceState } from "../../connection/deviceState";
import { usePrinterStore } from "../../stores/printerStore";
import { Badge } from "../../widgets/Badge";
import { Button } from "../../widgets/Button";
import { connectionBadgeText, statusSubLine, stuckJobCount } from "./statusCard";

function StatusIcon({ deviceType }: { deviceType: string | undefined }) {
  if (deviceType === "spooler") return <Printer size={26} aria-label="Printer" />;
  if (deviceType === "tcp") return <Wifi size={26} aria-label="Network" />;
  return <Bluetooth size={26} aria-label="Bluetooth" />;
}

export function PrinterStatusCard({ onOpenDialog }: { onOpenDialog: () => void }) {
  const device = usePrinterStore((s) => s.connectedDevice);
  const baudRate = usePrinterStore((s) => s.baudRate);
  const isScanning = usePrinterStore((s) => s.isScanning);
  const isConnecting = usePrinterStore((s) => s.isConnecting);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const { clearPrinterQueue, testPrint, feedLabel, autoDetectPrinter } = usePrinterStore.getState();
  const stuck = stuckJobCount(device);
  const state = usePrinterStore((s) => (s.connectedDevice ? deviceState(s.connectedDevice, s.diagnostic, s.diagnosticFor) : "unchecked"));

  return (
    <section className="card status-card" aria-label="Printer status">
      <div className="icon-tile status-card-icon">
        <StatusIcon deviceType={device?.deviceType} />
      </div>
      <div className="status-card-body">
        <div className="status-card-title">
          <span className={`status-dot ${device ? "status-dot-on" : ""}`} aria-hidden />
          <h2 className="status-card-name">{device ? device.name : "No Thermal Printer Connected"}</h2>
          {device ? <Badge tone="primary">{connectionBadgeText(device.deviceType, baudRate)}</Badge> : null}
          {device && stuck > 0 ? <Badge tone="error">⚠️ {stuck} Stuck Job(s)</Badge> : null}
        </div>
        <p className={`status-card-line${stuck > 0 ? " status-card-line-error" : ""}`}>{statusSubLine(device, state)}</p>
      </div>
      <div className="status-card-actions">
        {device ? (
          <>
            {stuck > 0 ? (
              <Button variant="destructive" onClick={() => void clearPrinterQueue()}>
                Clear Queue
              </Button>
            ) : null}
            <Button variant="secondary" icon={<Play size={15} />} disabled={isPrinting} onClick={() => void testPrint()}>
              {isPrinting ? "Sending Test…" : "Send Test Label"}
            </Button>
            <Button
              variant="secondary"
              tooltip="Feed one label / calibrate sensor"
              disabled={isPrinting}
              onClick={() => void feedLabel()}
            >
              Feed 1 Label
            </Button>
            <Button variant="secondary" onClick={onOpenDialog}>
              Switch Device
            </Button>
          </>
        ) : (
          <>
            <Button disabled={isConnecting || isScanning} onClick={() => void autoDetectPrinter()}>
              {isConnecting ? "Detecting…" : "⚡ 1-Click Connect"}
            </Button>
            <Button variant="secondary" onClick={onOpenDialog}>
              Select Port
            </Button>
          </>
        )}
      </div>
    </section>
  );
}
