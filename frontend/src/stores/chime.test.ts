import { afterEach, describe, expect, it, vi } from "vitest";
import { playPrintChime } from "./chime";

// A fake audio timeline starting at 0 that records every oscillator and gain call.
function installFakeAudio() {
  const oscillators: Record<string, unknown>[] = [];
  const gains: unknown[][][] = [];
  class FakeContext {
    currentTime = 0;
    destination = {};
    createOscillator() {
      const osc: Record<string, unknown> = { frequency: { value: 0 }, connect: () => undefined };
      osc.start = (t: number) => (osc.started = t);
      osc.stop = (t: number) => (osc.stopped = t);
      oscillators.push(osc);
      return osc;
    }
    createGain() {
      const calls: unknown[][] = [];
      gains.push(calls);
      return {
        gain: {
          setValueAtTime: (v: number, t: number) => calls.push(["set", v, t]),
          exponentialRampToValueAtTime: (v: number, t: number) => calls.push(["ramp", v, t]),
        },
        connect: () => undefined,
      };
    }
    close() {
      return Promise.resolve();
    }
  }
  vi.stubGlobal("AudioContext", FakeContext);
  return () =>
    oscillators.map((o, i) => ({
      type: o.type,
      frequency: (o.frequency as { value: number }).value,
      start: o.started,
      stop: o.stopped,
      gain: gains[i],
    }));
}

describe("print chime", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("schedules two sine tones with their gains and stops", () => {
    const tones = installFakeAudio();
    playPrintChime();
    expect(tones()).toEqual([
      { type: "sine", frequency: 587.33, start: 0, stop: 0.35, gain: [["set", 0.12, 0], ["ramp", 0.001, 0.35]] },
      { type: "sine", frequency: 880, start: 0.08, stop: 0.55, gain: [["set", 0.14, 0.08], ["ramp", 0.001, 0.55]] },
    ]);
  });

  it.each([
    ["no audio facility", undefined],
    [
      "an audio device that cannot open",
      class {
        constructor() {
          throw new DOMException("no device", "NotSupportedError");
        }
      },
    ],
  ])("stays silent with %s", (_name, ctor) => {
    vi.stubGlobal("AudioContext", ctor);
    expect(() => playPrintChime()).not.toThrow();
  });
});
