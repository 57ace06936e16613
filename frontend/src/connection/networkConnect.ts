import { errorText } from "../bridge/invoke";
import { parsePortText } from "./networkPort";
import { checkPrinterAddress } from "../hostRules/printerAddress";
import { usePrinterStore } from "../stores/printerStore";

/** The form's result line, and the page notice to show with it (none when nothing was added). */
export interface NetworkConnectResult {
  result: string;
  notice: string | null;
}

/**
 * Adds the network printer the form names. An address that can be no printer's is refused
 * before anything is stored or added; `accepted` is told the address and port otherwise.
 */
export async function connectNetworkPrinter(
  addressText: string,
  portText: string,
  accepted: (address: string, port: number) => void = () => undefined,
): Promise<NetworkConnectResult> {
  const checked = checkPrinterAddress(addressText);
  if (!checked.ok) return { result: checked.error, notice: null };
  const port = parsePortText(portText);
  try {
    accepted(checked.address, port);
    const outcome = await usePrinterStore.getState().addNetworkPrinter(checked.address, port);
    const at = `${checked.address}:${port}`;
    switch (outcome.kind) {
      case "refused":
        return { result: outcome.error, notice: null };
      case "reached":
        return { result: `Successfully reached printer at ${at}!`, notice: `Connected to Network Printer at ${at}` };
      case "unreached":
        return {
          result: `Could not reach the printer at ${at}: ${outcome.reason}`,
          notice: `Added ${outcome.device.name}; it did not answer`,
        };
    }
  } catch (error) {
    return { result: `Failed to reach printer: ${errorText(error)}`, notice: null };
  }
}
