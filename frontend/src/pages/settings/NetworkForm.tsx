import { errorText } from "../../bridge/invoke";
import { useState } from "react";
import { usePrinterStore } from "../../stores/printerStore";
import { useSettingsStore } from "../../stores/settingsStore";
import { Button } from "../../widgets/Button";
import { DEFAULT_NETWORK_IP, DEFAULT_NETWORK_PORT, parsePortText } from "./networkForm";

/** The network printer form, filled once from the settings when the page opens. */
export function NetworkForm({ showNotice }: { showNotice: (text: string) => void }) {
  const [address, setAddress] = useState(() => useSettingsStore.getState().networkPrinterIp || DEFAULT_NETWORK_IP);
  const [portText, setPortText] = useState(() => String(useSettingsStore.getState().networkPrinterPort || DEFAULT_NETWORK_PORT));
  const [connecting, setConnecting] = useState(false);
  const [result, setResult] = useState<string | null>(null);

  const connect = async () => {
    const ip = address.trim();
    if (!ip) return;
    setConnecting(true);
    setResult(null);
    try {
      const port = parsePortText(portText);
      useSettingsStore.getState().updateSettings({ networkPrinterIp: ip, networkPrinterPort: port });
      const reachable = await usePrinterStore.getState().addTcpPrinter(ip, port);
      if (reachable) {
        setResult(`Successfully reached printer at ${ip}:${port}!`);
        showNotice(`Connected to Network Printer at ${ip}:${port}`);
      } else {
        setResult(`Printer responded or registered at ${ip}:${port}`);
        showNotice(`Network printer added: ${ip}:${port}`);
      }
    } catch (error) {
      setResult(`Failed to reach printer: ${errorText(error)}`);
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
      {result ? <p className="network-result">{result}</p> : null}
    </div>
  );
}
