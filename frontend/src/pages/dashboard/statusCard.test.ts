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
    ["nothing connected", null, "Universal support for thermal label & receipt printers via USB or Bluetooth Wireless."],
    ["connected", device({ id: "a", detail: "USB001" }), "USB001 • Ready to print"],
    ["no job count", device({ id: "a", detail: "COM4", jobCount: null }), "COM4 • Ready to print"],
    [
      "stuck jobs",
      device({ id: "a", detail: "USB001", jobCount: 3 }),
      "Print spooler is holding 3 stuck job(s). Click 'Clear Queue' or configure ports.",
    ],
  ])("%s", (_name, d, text) => {
    expect(statusSubLine(d)).toBe(text);
  });
});
