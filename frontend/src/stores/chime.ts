// Two rising sine tones after a successful print.

const TONES = [
  { frequency: 587.33, start: 0, gain: 0.12, end: 0.35 },
  { frequency: 880, start: 0.08, gain: 0.14, end: 0.55 },
] as const;

type AudioContextClass = typeof AudioContext;

export function playPrintChime(): void {
  try {
    const Ctx: AudioContextClass | undefined =
      globalThis.AudioContext ?? (globalThis as { webkitAudioContext?: AudioContextClass }).webkitAudioContext;
    if (!Ctx) return;
    const ctx = new Ctx();
    const t0 = ctx.currentTime;
    for (const tone of TONES) {
      const osc = ctx.createOscillator();
      const gain = ctx.createGain();
      osc.type = "sine";
      osc.frequency.value = tone.frequency;
      gain.gain.setValueAtTime(tone.gain, t0 + tone.start);
      gain.gain.exponentialRampToValueAtTime(0.001, t0 + tone.end);
      osc.connect(gain);
      gain.connect(ctx.destination);
      osc.start(t0 + tone.start);
      osc.stop(t0 + tone.end);
    }
    // Release the audio device once the last tone is over.
    setTimeout(() => void ctx.close().catch(() => {}), 1000);
  } catch {
    // No audio output: printing is not worse off without the chime.
  }
}
