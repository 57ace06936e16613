const DATE_FORMAT: Intl.DateTimeFormatOptions = { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" };

/** How long ago a stored timestamp was, as the history rows show it; an unreadable one is shown as stored. */
export function relativeTime(timestamp: string, now: number = Date.now(), locale?: string): string {
  const at = Date.parse(timestamp);
  if (Number.isNaN(at)) return timestamp;
  const elapsed = Math.floor((now - at) / 1000);
  if (elapsed < 60) return "Just now";
  if (elapsed < 3600) return `${Math.floor(elapsed / 60)}m ago`;
  if (elapsed < 86400) return `${Math.floor(elapsed / 3600)}h ago`;
  return new Date(at).toLocaleString(locale, DATE_FORMAT);
}
