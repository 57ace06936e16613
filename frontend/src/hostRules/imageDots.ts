// The dots an image element prints, computed the way the host computes them, for
// the canvas when no host answers (browser preview): composite over white, grey,
// area-averaged to the dot grid, threshold or Floyd-Steinberg, invert.

import type { ImageDither } from "../labels/types";

export const DOTS_PER_MM = 8;
export const DEFAULT_THRESHOLD = 128;

/** Millimetres to dots, half away from zero (as the job compiler rounds). */
export function dots(mm: number): number {
  const v = mm * DOTS_PER_MM;
  return Math.sign(v) * Math.round(Math.abs(v));
}

export interface ImageSettings {
  dither: ImageDither;
  threshold: number;
  invert: boolean;
}

/** The dot settings of a record as the host reads them: unknown dither is "threshold", threshold clamped. */
export function imageSettings(el: Record<string, unknown>): ImageSettings {
  const t = typeof el.threshold === "number" && Number.isFinite(el.threshold) ? el.threshold : DEFAULT_THRESHOLD;
  return {
    dither: el.dither === "diffusion" ? "diffusion" : "threshold",
    threshold: Math.min(255, Math.max(0, t)),
    invert: el.invert === true,
  };
}

/** Grey 0..255 (as doubles) of RGBA pixels composited over white. */
export function greyOverWhite(rgba: ArrayLike<number>, count: number): Float64Array {
  const grey = new Float64Array(count);
  for (let i = 0; i < count; i++) {
    const a = rgba[i * 4 + 3];
    const over = (c: number) => (c * a + 255 * (255 - a)) / 255;
    grey[i] = 0.299 * over(rgba[i * 4]) + 0.587 * over(rgba[i * 4 + 1]) + 0.114 * over(rgba[i * 4 + 2]);
  }
  return grey;
}

// For each target cell along one axis: the source indices it covers and their overlap lengths.
function spans(source: number, target: number): { from: number; weights: number[] }[] {
  const out: { from: number; weights: number[] }[] = [];
  for (let i = 0; i < target; i++) {
    const a = (i * source) / target;
    const b = ((i + 1) * source) / target;
    const from = Math.floor(a);
    const weights: number[] = [];
    for (let s = from; s < b && s < source; s++) weights.push(Math.min(b, s + 1) - Math.max(a, s));
    out.push({ from, weights });
  }
  return out;
}

/** Mean grey of each target dot over the source rectangle it covers, each pixel weighted by overlap. */
export function areaAverage(grey: Float64Array, sw: number, sh: number, W: number, H: number): Float64Array {
  const out = new Float64Array(W * H);
  const xs = spans(sw, W);
  const ys = spans(sh, H);
  for (let j = 0; j < H; j++) {
    const row = ys[j];
    for (let i = 0; i < W; i++) {
      const col = xs[i];
      let sum = 0;
      let area = 0;
      row.weights.forEach((wy, dy) => {
        const base = (row.from + dy) * sw + col.from;
        col.weights.forEach((wx, dx) => {
          sum += grey[base + dx] * wx * wy;
          area += wx * wy;
        });
      });
      out[j * W + i] = area > 0 ? sum / area : 255;
    }
  }
  return out;
}

/** 1 = a printed (black) dot, row by row, W x H. */
export function oneBit(levels: Float64Array, W: number, H: number, s: ImageSettings): Uint8Array {
  const out = new Uint8Array(W * H);
  if (s.dither === "diffusion") {
    const v = Float64Array.from(levels);
    for (let j = 0; j < H; j++) {
      for (let i = 0; i < W; i++) {
        const k = j * W + i;
        const old = v[k];
        const now = old < s.threshold ? 0 : 255;
        out[k] = now === 0 ? 1 : 0;
        const err = old - now;
        if (i + 1 < W) v[k + 1] += (err * 7) / 16;
        if (j + 1 < H) {
          if (i > 0) v[k + W - 1] += (err * 3) / 16;
          v[k + W] += (err * 5) / 16;
          if (i + 1 < W) v[k + W + 1] += (err * 1) / 16;
        }
      }
    }
  } else {
    for (let k = 0; k < W * H; k++) out[k] = levels[k] < s.threshold ? 1 : 0;
  }
  if (s.invert) for (let k = 0; k < out.length; k++) out[k] ^= 1;
  return out;
}

/** The whole way from decoded RGBA (sw x sh) to W x H dots. */
export function imageDots(rgba: ArrayLike<number>, sw: number, sh: number, W: number, H: number, s: ImageSettings): Uint8Array {
  if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0) return new Uint8Array(0);
  return oneBit(areaAverage(greyOverWhite(rgba, sw * sh), sw, sh, W, H), W, H, s);
}
