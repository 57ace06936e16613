import type { ConnectionDiagnostic, FontFamily, PrinterDevice } from "./types";

// Fixed answers for web preview mode, when no host is there to ask.

export const PREVIEW_SCAN_DELAY_MS = 300;

export const PREVIEW_DEVICES: readonly PrinterDevice[] = [
  {
    id: "spooler-thermal-usb",
    name: "Thermal Label Printer (USB)",
    detail: "USB Cable (USB001) • Direct System Driver",
    deviceType: "spooler",
    isLikelyPrinter: true,
    portName: "USB001",
    printerName: "Thermal Label Printer",
    jobCount: 0,
    isRecommended: true,
    category: "thermal",
    status: "ready",
  },
  {
    id: "serial-bt-thermal",
    name: "Bluetooth Thermal Printer",
    detail: "Wireless Bluetooth SPP • Paired Device",
    deviceType: "serial",
    isLikelyPrinter: true,
    portName: "COM4",
    printerName: null,
    jobCount: null,
    isRecommended: false,
    category: "thermal",
    status: "ready",
  },
];

export function previewDevices(): PrinterDevice[] {
  return PREVIEW_DEVICES.map((d) => ({ ...d }));
}

export function previewDiagnostic(device: PrinterDevice): ConnectionDiagnostic {
  const statusText =
    device.deviceType === "tcp"
      ? `Connected to Network Printer at ${device.ip || "192.168.1.100"}:${device.port || 9100}`
      : "Mock Printer Connected (Web Preview)";
  return { reachable: true, jobCount: 0, statusText, error: null };
}

/** The faces shipped with the studio: all a browser preview can offer, with no host to ask. */
export const BUNDLED_FONTS: readonly FontFamily[] = [
  { family: "DejaVu Sans", bundled: true },
  { family: "Work Sans", bundled: true },
];
