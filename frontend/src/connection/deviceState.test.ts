import { describe, expect, it } from "vitest";
import { device } from "../test/fakeHost";
import { deviceState, deviceStateWord } from "./deviceState";

describe("the connected device's state", () => {
  const printer = device({ id: "tcp-printer.local-9100", deviceType: "tcp" });
  const reached = { reachable: true, jobCount: 0, statusText: "", error: null };
  const missed = { reachable: false, jobCount: 0, statusText: "TCP Connection Failed", error: "Connection refused" };
  it.each([
    ["never probed", null, null, "unchecked", "Not checked yet"],
    ["a probe of another device", reached, "serial-/dev/ttyS0", "unchecked", "Not checked yet"],
    ["a probe that reached it", reached, "tcp-printer.local-9100", "ready", "Ready"],
    ["a probe that did not", missed, "tcp-printer.local-9100", "offline", "Offline"],
  ] as const)("%s", (_name, diagnostic, diagnosticFor, state, word) => {
    expect(deviceState(printer, diagnostic, diagnosticFor)).toBe(state);
    expect(deviceStateWord(deviceState(printer, diagnostic, diagnosticFor))).toBe(word);
  });
});
