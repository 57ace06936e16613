import { useCallback, useState } from "react";
import { usePrinterStore } from "../stores/printerStore";

/** Clears a spooler queue, then re-checks the connected device; `clearing` guards the buttons. */
export function useClearFlow(): { clearing: boolean; runClear: (printerName: string) => Promise<void> } {
  const [clearing, setClearing] = useState(false);
  const runClear = useCallback(async (printerName: string) => {
    setClearing(true);
    try {
      const store = usePrinterStore.getState();
      await store.clearPrinterQueue(printerName);
      const device = usePrinterStore.getState().connectedDevice;
      if (device) {
        await store.probeDevice(device);
        await store.fetchQueue(device.printerName || device.name);
      }
    } finally {
      setClearing(false);
    }
  }, []);
  return { clearing, runClear };
}
