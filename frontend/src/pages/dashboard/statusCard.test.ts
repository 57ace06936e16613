import { describe, expect, it } from "vitest";
import { device } from "../../test/fakeHost";
import { connectionBadgeText, statusSubLine } from "./statusCard";

describe("printer status card texts", () => {
  it.each([
    ["spooler", 9600, "Direct System Driver"],
    ["tcp", 9600, "TCP Socket"],
    ["serial", 19200, "Bluetooth SPP (19200 baud)"],
  ])("%s at %i baud reads %s", (type, baud, text) => {
    expect(connectionBadgeText(type, baud)).toBe(text);
  });

  it.each([
    ["nothing connected", null, "ready", "Universal support for thermal label & receipt printers via USB or Bluetooth Wireless."],
    ["connected and reached", device({ id: "a", detail: "USB001" }), "ready", "USB001 • Ready to print"],
    ["no job count", device({ id: "a", detail: "COM4", jobCount: null }), "ready", "COM4 • Ready to print"],
    ["not reached", device({ id: "a", detail: "COM4" }), "offline", "COM4 • Offline"],
    ["not probed yet", device({ id: "a", detail: "COM4" }), "unchecked", "COM4 • Not checked yet"],
    [
      "stuck jobs",
      device({ id: "a", detail: "USB001", jobCount: 3 }),
      "ready",
      "Print spooler is holding 3 stuck job(s). Click 'Clear Queue' or configure ports.",
    ],
  ] as const)("%s", (_name, d, state, text) => {
    expect(statusSubLine(d, state)).toBe(text);
  });
});
