import { DeviceIcon } from "../../connection/devicePresentation";
import type { PrinterDevice } from "../../bridge/types";
import { usePrinterStore } from "../../stores/printerStore";
import { Badge } from "../../widgets/Badge";
import { Button } from "../../widgets/Button";

export function DetectedDeviceList({ showNotice }: { showNotice: (text: string) => void }) {
  const devices = usePrinterStore((s) => s.discoveredDevices);
  const connectedId = usePrinterStore((s) => s.connectedDevice?.id);

  const connect = (device: PrinterDevice) => {
    usePrinterStore.getState().connectToDevice(device);
    showNotice(`Connected to ${device.name}`);
  };

  return (
    <section className="printers-section">
      <div className="section-head">
        <h2 className="section-title">DETECTED PORTS & PRINTERS ({devices.length})</h2>
        <span className="section-hint">Click any device to connect</span>
      </div>
      <div className="detected-list" data-testid="detected-devices">
        {devices.map((device) => {
          const active = device.id === connectedId;
          return (
            <div
              key={device.id}
              className={`detected-row${active ? " detected-row-active" : ""}`}
              role="button"
              tabIndex={0}
              data-device-id={device.id}
              onClick={() => connect(device)}
              onKeyDown={(e) => {
                if (e.target === e.currentTarget && (e.key === "Enter" || e.key === " ")) {
                  e.preventDefault();
                  connect(device);
                }
              }}
            >
              <span className="detected-icon">
                <DeviceIcon deviceType={device.deviceType} />
              </span>
              <span className="detected-body">
                <span className="detected-title">
                  <span className="detected-name">{device.name}</span>
                  {device.isRecommended ? <Badge tone="primary">Recommended</Badge> : null}
                  {active ? <Badge tone="success">Active</Badge> : null}
                </span>
                <span className="detected-detail">{device.detail}</span>
              </span>
              <Button
                variant={active ? "secondary" : "primary"}
                size="sm"
                onClick={(e) => {
                  e.stopPropagation();
                  connect(device);
                }}
              >
                {active ? "Connected" : "Select"}
              </Button>
            </div>
          );
        })}
      </div>
    </section>
  );
}
