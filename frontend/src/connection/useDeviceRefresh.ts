import { useEffect } from "react";
import { usePrinterStore } from "../stores/printerStore";

/**
 * Probes the connected device (and reads a spooler's queue) when the owning view first
 * shows with a device, and again whenever the connected device's id changes.
 */
export function useDeviceRefresh(): void {
  const id = usePrinterStore((s) => s.connectedDevice?.id);
  useEffect(() => {
    if (id === undefined) return;
    const { connectedDevice, probeDevice, fetchQueue } = usePrinterStore.getState();
    if (!connectedDevice) return;
    void probeDevice(connectedDevice);
    if (connectedDevice.deviceType === "spooler") void fetchQueue(connectedDevice.printerName || connectedDevice.name);
  }, [id]);
}
