import { Bluetooth, Download, Loader2, Printer, RefreshCw, Zap } from "lucide-react";
import { systemTexts } from "../../shell/systemTexts";
import { type ReactNode, useEffect, useState } from "react";
import { PrinterConnectionDialog } from "../../connection/PrinterConnectionDialog";
import { PageHeading } from "../../shell/PageHeading";
import { usePrinterStore } from "../../stores/printerStore";
import { Banner } from "../../widgets/Banner";
import { Button } from "../../widgets/Button";
import { PRINTERS_NOTICE_MS, usePageNotice } from "../../widgets/usePageNotice";
import { ConnectedDeviceCard } from "./ConnectedDeviceCard";
import { DetectedDeviceList } from "./DetectedDeviceList";
import "./printers.css";

export function PrintersPage() {
  const [dialogOpen, setDialogOpen] = useState(false);
  const [notice, showNotice] = usePageNotice(PRINTERS_NOTICE_MS);

  const isScanning = usePrinterStore((s) => s.isScanning);
  const lastError = usePrinterStore((s) => s.lastError);
  const lastSuccess = usePrinterStore((s) => s.lastSuccessMessage);
  const { scanDevices, clearError, clearSuccessMessage, autoDetectPrinter, openBluetoothSettings, installPrinterDriver } =
    usePrinterStore.getState();

  useEffect(() => {
    void usePrinterStore.getState().scanDevices();
  }, []);

  const runAutoDetect = async () => {
    const device = await autoDetectPrinter();
    if (device) showNotice(`Auto-detected ${device.name}`);
  };

  return (
    <div className="page printers-page">
      <PageHeading
        title="Printers & Hardware"
        subtitle="Manage thermal label printers, Bluetooth SPP wireless ports, and local network TCP connections"
        actions={
          <>
            <Button
              variant="secondary"
              icon={isScanning ? <Loader2 size={16} className="spin" /> : <RefreshCw size={16} />}
              disabled={isScanning}
              onClick={() => void scanDevices()}
            >
              {isScanning ? "Scanning Ports…" : "Rescan Devices"}
            </Button>
            <Button icon={<Printer size={16} />} onClick={() => setDialogOpen(true)}>
              Select / Add Printer
            </Button>
          </>
        }
      />

      {lastError ? <Banner kind="error" text={lastError} onClose={clearError} /> : null}
      {lastSuccess || notice ? (
        <Banner kind={lastSuccess ? "success" : "notice"} text={lastSuccess ?? notice ?? ""} onClose={clearSuccessMessage} />
      ) : null}

      <ConnectedDeviceCard showNotice={showNotice} />
      <DetectedDeviceList showNotice={showNotice} />

      <section className="printers-section">
        <h2 className="section-title">HARDWARE UTILITIES</h2>
        <div className="utility-grid">
          <UtilityCard
            icon={<Zap size={18} />}
            title="1-Click Auto-Detect"
            text="Automatically searches USB spooler and Bluetooth SPP ports for compatible thermal printers."
            button="Run Auto-Detect"
            onClick={() => void runAutoDetect()}
          />
          <UtilityCard
            icon={<Bluetooth size={18} />}
            title="Bluetooth Pairing"
            text={systemTexts().bluetoothPairingText}
            button="Open Bluetooth Settings"
            onClick={() => void openBluetoothSettings()}
          />
          <UtilityCard
            icon={<Download size={18} />}
            title="Printer Driver Installer"
            text={systemTexts().driverInstallerText}
            button="Run Driver Installer"
            onClick={() => void installPrinterDriver()}
          />
        </div>
      </section>

      <PrinterConnectionDialog open={dialogOpen} onClose={() => setDialogOpen(false)} />
    </div>
  );
}

function UtilityCard(props: { icon: ReactNode; title: string; text: string; button: string; onClick: () => void }) {
  return (
    <div className="utility-card">
      <div className="icon-tile utility-icon">{props.icon}</div>
      <h3 className="utility-title">{props.title}</h3>
      <p className="utility-text">{props.text}</p>
      <Button variant="secondary" size="sm" onClick={props.onClick}>
        {props.button}
      </Button>
    </div>
  );
}
