// What may stand in a network printer's address field, checked the way the host
// checks it, so a mistyped address is refused before anything is added.

export type AddressCheck = { ok: true; address: string } | { ok: false; error: string };

const allDigits = (s: string) => /^\d+$/.test(s);

function isDottedQuad(host: string): boolean {
  const parts = host.split(".");
  return parts.length === 4 && parts.every((p) => allDigits(p) && p.length <= 3 && Number(p) <= 255);
}

function looksLikeIpv6(body: string): boolean {
  const [addr, zone, ...rest] = body.split("%");
  if (rest.length > 0 || (zone !== undefined && !allDigits(zone))) return false;
  return addr.includes(":") && /^[0-9A-Fa-f:.]+$/.test(addr);
}

// Letters, digits, hyphens inside labels and underscores; the last label is never all
// digits, so a mistyped dotted quad is not taken for a name.
function isHostName(text: string): boolean {
  const host = text.endsWith(".") ? text.slice(0, -1) : text;
  if (host === "" || host.length > 253) return false;
  const labels = host.split(".");
  const fits = labels.every((l) => l.length > 0 && l.length <= 63 && /^[A-Za-z0-9_-]+$/.test(l) && !l.startsWith("-") && !l.endsWith("-"));
  return fits && !allDigits(labels[labels.length - 1]);
}

export function notAnAddressText(text: string): string {
  return `${text} is not an IP address or a host name`;
}

/**
 * The address as it is stored and sent: trimmed, an IPv6 literal put in the brackets the
 * host needs; or why the text can be no printer's address.
 */
export function checkPrinterAddress(text: string): AddressCheck {
  const host = text.trim();
  if (host.length > 2 && host.startsWith("[") && host.endsWith("]")) {
    if (looksLikeIpv6(host.slice(1, -1))) return { ok: true, address: host };
  } else if (isDottedQuad(host) || isHostName(host)) {
    return { ok: true, address: host };
  } else if (looksLikeIpv6(host)) {
    return { ok: true, address: `[${host}]` };
  }
  return { ok: false, error: notAnAddressText(host) };
}
