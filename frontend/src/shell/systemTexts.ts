import { type HostSystem, hostSystem } from "../stores/storage";

// Texts that name the system the studio runs on. The Windows edition (and a browser
// preview, which has no system of its own) keeps the original wording; on Linux the
// print queues are CUPS's and there is no OneNote printer.

export interface SystemTexts {
  spoolerQueue: string;
  driverInstallerDescription: string;
  bluetoothPairingText: string;
  driverInstallerText: string;
  otherPrintersHint: string;
}

const WINDOWS: SystemTexts = {
  spoolerQueue: "Windows Spooler Queue",
  driverInstallerDescription: "Install native Windows/macOS high-speed print driver",
  bluetoothPairingText: "Pair new wireless Bluetooth thermal printers in Windows/macOS Settings before connecting.",
  driverInstallerText: "Run the official high-speed USB thermal driver setup for direct Windows spooler printing.",
  otherPrintersHint: "PDF, OneNote, etc.",
};

const LINUX: SystemTexts = {
  spoolerQueue: "System print queue (CUPS)",
  driverInstallerDescription: "Install the printer's CUPS driver",
  bluetoothPairingText: "Pair new wireless Bluetooth thermal printers in the system's Bluetooth settings before connecting.",
  driverInstallerText: "Run the printer's driver setup, so that its CUPS queue prints raw labels directly.",
  otherPrintersHint: "PDF and other CUPS queues",
};

export function systemTexts(system: HostSystem = hostSystem()): SystemTexts {
  return system === "linux" ? LINUX : WINDOWS;
}
