import {
  Bluetooth,
  ChevronDown,
  ChevronRight,
  ExternalLink,
  Info,
  Play,
  Printer,
  RefreshCw,
  Wifi,
  Zap,
} from "lucide-react";
import { useEffect, useState } from "react";
import { usePrinterStore } from "../stores/printerStore";
import { Button } from "../widgets/Button";
import { Modal } from "../widgets/Modal";
import { DeviceCard } from "./DeviceCard";
import { HealthPanel } from "./HealthPanel";
import { NetworkForm } from "./NetworkForm";
import { PrinterModelPicker } from "./PrinterModelPicker";
import { connectionCountText, deviceGroups, otherPrintersToggleText } from "./devicePresentation";
import { useClearFlow } from "./useClearFlow";
import { useDeviceRefresh } from "./useDeviceRefresh";
import "./connection.css";

/**
 * "Connect Thermal Printer". Its owner keeps it mounted while the owner is shown, so the
 * refresh rule runs whether the dialog is open or not and the expanded list keeps its state.
 */
export function PrinterConnectionDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  useDeviceRefresh();
  const [showOthers, setShowOthers] = useState(false);
  const { clearing, runClear } = useClearFlow();

  const devices = usePrinterStore((s) => s.discoveredDevices);
  const connected = usePrinterStore((s) => s.connectedDevice);
  const isScanning = usePrinterStore((s) => s.isScanning);
  const isConnecting = usePrinterStore((s) => s.isConnecting);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const { scanDevices, autoDetectPrinter, openBluetoothSettings, connectToDevice, installPrinterDriver, testPrint, feedLabel } =
    usePrinterStore.getState();

  useEffect(() => {
    if (open) void usePrinterStore.getState().scanDevices();
  }, [open]);

  const groups = deviceGroups(devices);
  const footer = (
    <>
      <Button
        variant="secondary"
        icon={<Play size={15} />}
        disabled={!connected || isPrinting}
        onClick={() => void testPrint()}
      >
        {isPrinting ? "Printing…" : "Print Test Label"}
      </Button>
      <Button
        variant="secondary"
        tooltip="Feed one label to calibrate gap sensor"
        disabled={!connected || isPrinting}
        onClick={() => void feedLabel()}
      >
        Feed 1 Label
      </Button>
      <span className="footer-spacer" />
      <Button variant="primary" onClick={onClose}>
        Done
      </Button>
    </>
  );

  return (
    <Modal
      open={open}
      onClose={onClose}
      title="Connect Thermal Printer"
      description="Connect to your thermal label or receipt printer via USB Cable or Bluetooth Wireless."
      footer={footer}
    >
      <div className="conn-body">
        <div className="quick-connect">
          <span className="quick-connect-icon">
            <Zap size={20} />
          </span>
          <div className="quick-connect-text">
            <strong>Zero-Config Quick Connect</strong>
            <span>Automatically detect connected USB cable or paired Bluetooth link and prepare for printing.</span>
          </div>
          <Button disabled={isConnecting || isScanning} onClick={() => void autoDetectPrinter()}>
            {isConnecting ? "Detecting…" : "Auto-Detect & Connect"}
          </Button>
        </div>

        <div className="count-row">
          <span className="count-text">{connectionCountText(devices.length)}</span>
          <span className="count-actions">
            <Button
              variant="ghost"
              size="sm"
              icon={<Bluetooth size={14} />}
              tooltip="Open system Bluetooth Settings to pair your printer"
              onClick={() => void openBluetoothSettings()}
            >
              Pair Bluetooth Device
              <ExternalLink size={12} />
            </Button>
            <Button
              variant="secondary"
              size="sm"
              icon={<RefreshCw size={14} className={isScanning ? "spin" : undefined} />}
              disabled={isScanning}
              onClick={() => void scanDevices()}
            >
              {isScanning ? "Scanning…" : "Refresh"}
            </Button>
          </span>
        </div>

        <section className="device-group">
          <h4 className="group-title">
            <Printer size={14} />
            Thermal Label & Receipt Hardware
          </h4>
          {groups.label.length === 0 ? (
            isScanning ? null : (
              <div className="empty-group">
                <Printer size={26} className="empty-group-icon" />
                <strong>No thermal label printers detected.</strong>
                <p>
                  Thermal printers require a manufacturer driver to communicate via USB or Bluetooth. If your printer is
                  connected or paired but not showing up, install the driver below.
                </p>
                <Button onClick={() => void installPrinterDriver()}>Install Printer Driver</Button>
              </div>
            )
          ) : (
            <div className="device-list" data-testid="label-printers">
              {groups.label.map((device) => (
                <DeviceCard
                  key={device.id}
                  device={device}
                  full
                  selected={connected?.id === device.id}
                  clearing={clearing}
                  onSelect={() => connectToDevice(device)}
                  onClearQueue={() => void runClear(device.printerName || device.name)}
                />
              ))}
            </div>
          )}
        </section>

        {groups.other.length > 0 ? (
          <section className="device-group">
            <button type="button" className="others-toggle" onClick={() => setShowOthers((v) => !v)}>
              {showOthers ? <ChevronDown size={15} /> : <ChevronRight size={15} />}
              {otherPrintersToggleText(groups.other.length, showOthers)}
            </button>
            {showOthers ? (
              <div className="device-list" data-testid="other-printers">
                {groups.other.map((device) => (
                  <DeviceCard
                    key={device.id}
                    device={device}
                    full={false}
                    selected={connected?.id === device.id}
                    clearing={clearing}
                    onSelect={() => connectToDevice(device)}
                    onClearQueue={() => undefined}
                  />
                ))}
              </div>
            ) : null}
          </section>
        ) : null}

        <section className="device-group" aria-label="Network printer">
          <h4 className="group-title">
            <Wifi size={14} /> Network Printer (IP or host name)
          </h4>
          <NetworkForm />
        </section>

        {connected ? (
          <HealthPanel
            device={connected}
            clearing={clearing}
            onFlush={() => void runClear(connected.printerName || connected.name)}
          />
        ) : null}
        <PrinterModelPicker />

        <div className="guide-box">
          <Info size={16} className="guide-icon" />
          <div>
            <strong>Quick Connection Guide:</strong>
            <p>
              • <b>USB Cable:</b> Select your printer (e.g. <b>LABEL 3/5</b> direct system driver).
            </p>
            <p>
              • <b>Bluetooth Wireless:</b> Pair in your system Bluetooth Settings & select the detected printer.
            </p>
            <p>
              • If a label doesn't print, click <b>Clear Queue</b> to flush any stuck jobs in the system queue.
            </p>
          </div>
        </div>
      </div>
    </Modal>
  );
}
