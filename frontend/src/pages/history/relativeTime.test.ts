import { describe, expect, it } from "vitest";
import { relativeTime } from "./relativeTime";

const now = Date.parse("2026-09-16T12:00:00.000Z");
const ago = (seconds: number) => new Date(now - seconds * 1000).toISOString();

describe("relativeTime", () => {
  it.each([
    ["0 s", ago(0), "Just now"],
    ["59.9 s", new Date(now - 59_900).toISOString(), "Just now"],
    ["a time in the future", ago(-3600), "Just now"],
    ["60 s", ago(60), "1m ago"],
    ["90 s", ago(90), "1m ago"],
    ["59 min 59 s", ago(3599), "59m ago"],
    ["1 h", ago(3600), "1h ago"],
    ["2 h 59 min", ago(2 * 3600 + 59 * 60), "2h ago"],
    ["23 h 59 min 59 s", ago(86399), "23h ago"],
    ["unreadable", "yesterday-ish", "yesterday-ish"],
    ["empty", "", ""],
  ])("%s", (_name, timestamp, text) => {
    expect(relativeTime(timestamp, now)).toBe(text);
  });

  it.each([
    ["25 h", ago(25 * 3600)],
    ["a year", ago(365 * 86400)],
  ])("%s ago shows the local month, day, hour and minute", (_name, timestamp) => {
    const expected = new Date(timestamp).toLocaleString("en-US", { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });
    expect(relativeTime(timestamp, now, "en-US")).toBe(expected);
    expect(expected).toMatch(/^[A-Z][a-z]{2} \d{1,2}, \d{2}:\d{2}( [AP]M)?$/);
  });
});
