import { useState } from "react";
import { useSettingsStore } from "../stores/settingsStore";
import { Button } from "../widgets/Button";
import { connectNetworkPrinter } from "./networkConnect";
import { DEFAULT_NETWORK_IP, DEFAULT_NETWORK_PORT } from "./networkPort";
import "../widgets/widgets.css";
import "./networkForm.css";

/**
 * The network printer form, filled once from the settings when it is shown. Settings and
 * the connection dialog both hold one; only Settings shows notices.
 */
export function NetworkForm({ showNotice }: { showNotice?: (text: string) => void }) {
  const [address, setAddress] = useState(() => useSettingsStore.getState().networkPrinterIp || DEFAULT_NETWORK_IP);
  const [portText, setPortText] = useState(() => String(useSettingsStore.getState().networkPrinterPort || DEFAULT_NETWORK_PORT));
  const [connecting, setConnecting] = useState(false);
  const [result, setResult] = useState<string | null>(null);

  const connect = async () => {
    if (!address.trim()) return;
    setConnecting(true);
    setResult(null);
    try {
      const outcome = await connectNetworkPrinter(address, portText, (ip, port) =>
        useSettingsStore.getState().updateSettings({ networkPrinterIp: ip, networkPrinterPort: port }),
      );
      setResult(outcome.result);
      if (outcome.notice) showNotice?.(outcome.notice);
    } finally {
      setConnecting(false);
    }
  };

  return (
    <div className="network-form">
      <div className="network-fields">
        <input
          className="text-field network-ip"
          placeholder="Printer IP (e.g. 192.168.1.100)"
          aria-label="Printer IP"
          value={address}
          onChange={(e) => setAddress(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") void connect();
          }}
        />
        <input
          className="text-field network-port"
          placeholder="Port"
          title="Default Raw Port is 9100"
          aria-label="Port"
          value={portText}
          onChange={(e) => setPortText(e.target.value)}
        />
        <Button size="sm" disabled={connecting || address.trim() === ""} onClick={() => void connect()}>
          {connecting ? "Connecting…" : "Connect"}
        </Button>
      </div>
      <p className="network-hint">Ensure your computer and the printer are on the same local Wi-Fi / Ethernet subnet.</p>
      {result ? (
        <p className="network-result" data-testid="network-result">
          {result}
        </p>
      ) : null}
    </div>
  );
}
