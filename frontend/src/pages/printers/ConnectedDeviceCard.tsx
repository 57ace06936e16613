import { Printer } from "lucide-react";
import { PrinterModelPicker } from "../../connection/PrinterModelPicker";
import { DeviceIcon, connectedTypeBadgeText } from "../../connection/devicePresentation";
import { deviceState, deviceStateWord } from "../../connection/deviceState";
import { usePrinterStore } from "../../stores/printerStore";
import { Badge } from "../../widgets/Badge";
import { Button } from "../../widgets/Button";

export function ConnectedDeviceCard({ showNotice }: { showNotice: (text: string) => void }) {
  const device = usePrinterStore((s) => s.connectedDevice);
  const baudRate = usePrinterStore((s) => s.baudRate);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const isConnecting = usePrinterStore((s) => s.isConnecting);
  const state = usePrinterStore((s) => (s.connectedDevice ? deviceState(s.connectedDevice, s.diagnostic, s.diagnosticFor) : "unchecked"));
  const { testPrint, feedLabel, clearPrinterQueue, disconnect, autoDetectPrinter } = usePrinterStore.getState();

  const autoDetect = async () => {
    const found = await autoDetectPrinter();
    if (found) showNotice(`Auto-connected to ${found.name}`);
  };

  return (
    <section className="card connected-card" aria-label="Connected printer">
      <div className="icon-tile connected-icon">{device ? <DeviceIcon deviceType={device.deviceType} size={24} /> : <Printer size={24} />}</div>
      <div className="connected-body">
        <div className="connected-title">
          <span className={`status-dot ${device ? "status-dot-on" : ""}`} aria-hidden />
          <h2 className="connected-name">{device ? device.name : "No Printer Connected"}</h2>
          {device ? <Badge tone="primary">{connectedTypeBadgeText(device.deviceType, baudRate)}</Badge> : null}
        </div>
        <p className="connected-detail">
          {device
            ? state === "ready"
              ? `${device.detail} • Ready for thermal printing`
              : `${device.detail} • ${deviceStateWord(state)}`
            : "Connect a thermal label printer via USB, Bluetooth, or Network IP."}
        </p>
        <PrinterModelPicker />
      </div>
      <div className="connected-actions">
        {device ? (
          <>
            <Button
              variant="secondary"
              tooltip="Send TSPL test pattern label"
              disabled={isPrinting}
              onClick={() => void testPrint()}
            >
              {isPrinting ? "Sending…" : "Test Label"}
            </Button>
            <Button
              variant="secondary"
              tooltip="Feed 1 label / optical sensor gap calibration"
              disabled={isPrinting}
              onClick={() => void feedLabel()}
            >
              Calibrate Sensor
            </Button>
            {device.deviceType === "spooler" ? (
              <Button
                variant="secondary"
                tooltip="Clear any pending or stuck spooler jobs"
                onClick={() => void clearPrinterQueue()}
              >
                Clear Queue
              </Button>
            ) : null}
            <Button
              variant="destructive"
              onClick={() => {
                disconnect();
                showNotice("Disconnected printer.");
              }}
            >
              Disconnect
            </Button>
          </>
        ) : (
          <Button disabled={isConnecting} onClick={() => void autoDetect()}>
            {isConnecting ? "Detecting…" : "⚡ 1-Click Auto-Detect"}
          </Button>
        )}
      </div>
    </section>
  );
}
