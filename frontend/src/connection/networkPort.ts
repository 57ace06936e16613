export const DEFAULT_NETWORK_IP = "192.168.1.100";
export const DEFAULT_NETWORK_PORT = 9100;

/** The leading decimal integer of the port text; 9100 when there is none or it is 0. */
export function parsePortText(text: string): number {
  const match = /^\s*(\d+)/.exec(text);
  const port = match ? Number.parseInt(match[1], 10) : 0;
  return port > 0 ? port : DEFAULT_NETWORK_PORT;
}
