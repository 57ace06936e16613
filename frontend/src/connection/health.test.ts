import { describe, expect, it } from "vitest";
import type { ConnectionDiagnostic } from "../bridge/types";
import { healthMessage, healthPillText, healthPillTone, printerStatusLine } from "./health";

const diag = (reachable: boolean, jobCount: number, statusText = "", error: string | null = null): ConnectionDiagnostic => ({
  reachable,
  jobCount,
  statusText,
  error,
});

describe("health pill", () => {
  it.each([
    ["reachable, empty queue", diag(true, 0), false, "success", "Ready to Print"],
    ["reachable, jobs waiting", diag(true, 3), false, "error", "3 Stuck in Spooler"],
    ["unreachable", diag(false, 0), false, "muted", "Device Offline / Unreachable"],
    ["no diagnostic yet", null, false, "muted", "Not checked yet"],
    ["probing keeps the colour of the last result", diag(true, 2), true, "error", "Testing…"],
    ["probing with no result yet", null, true, "muted", "Testing…"],
  ])("%s", (_name, d, probing, tone, text) => {
    expect(healthPillTone(d)).toBe(tone);
    expect(healthPillText(d, probing)).toBe(text);
  });
});

describe("health message line", () => {
  it.each([
    ["error wins", diag(false, 0, "TCP Connection Failed", "Connection refused"), { notice: true, text: "Connection refused" }],
    ["status text", diag(true, 0, "Spooler Ready (0 queued jobs)"), { notice: false, text: "Spooler Ready (0 queued jobs)" }],
    ["nothing to say", diag(true, 0), { notice: false, text: "Connection verified. Device is ready for print commands." }],
    ["no diagnostic", null, { notice: false, text: "No probe has reached this printer yet." }],
  ])("%s", (_name, d, expected) => {
    expect(healthMessage(d)).toEqual(expected);
  });
});

describe("printer status line", () => {
  it.each([
    ["no query yet", null, null],
    ["no answer", { byte: null, text: "no status answer" }, null],
    ["ready", { byte: 0, text: "ready" }, { notice: false, text: "Printer status: ready" }],
    ["printing", { byte: 0x20, text: "printing" }, { notice: false, text: "Printer status: printing" }],
    ["paused", { byte: 0x10, text: "paused" }, { notice: false, text: "Printer status: paused" }],
    ["out of ribbon while printing", { byte: 0x28, text: "out of ribbon, printing" }, { notice: true, text: "Printer status: out of ribbon, printing" }],
    ["head open", { byte: 0x01, text: "head open" }, { notice: true, text: "Printer status: head open" }],
    ["other error", { byte: 0x80, text: "other error" }, { notice: true, text: "Printer status: other error" }],
  ])("%s", (_name, status, expected) => {
    expect(printerStatusLine(status)).toEqual(expected);
  });
});
