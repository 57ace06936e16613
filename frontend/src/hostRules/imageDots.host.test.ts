// The canvas's own dots (browser preview, no host) must be the dots the host prints. Both
// follow one algorithm; this asks the built host (`tarvik-print invoke preview_image`) for
// the same pictures and settings and compares dot by dot. Skipped where no host is built.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { dots, imageDots, imageSettings } from "./imageDots";

interface PngData {
  width: number;
  height: number;
  data: Uint8Array;
}
const { PNG } = createRequire(import.meta.url)("pngjs") as {
  PNG: { sync: { write: (p: PngData) => Uint8Array; read: (b: Uint8Array) => PngData } } & (new (o: { width: number; height: number }) => PngData);
};

const host = path.resolve(process.env.TARVIK_PRINT ?? path.join(__dirname, "../../../build/tarvik-print"));

// 13 x 9 px: a grey ramp across, alpha falling down, one red and one green column.
function picture(): PngData {
  const png = new PNG({ width: 13, height: 9 });
  for (let y = 0; y < 9; y++) {
    for (let x = 0; x < 13; x++) {
      const k = (y * 13 + x) * 4;
      const g = Math.round((x * 255) / 12);
      png.data.set(x === 3 ? [220, 30, 30] : x === 9 ? [20, 200, 40] : [g, g, g], k);
      png.data[k + 3] = 255 - y * 28;
    }
  }
  return png;
}

function hostDots(element: Record<string, unknown>): { W: number; H: number; bits: number[] } {
  const out = execFileSync(host, ["invoke", "preview_image", JSON.stringify({ element })], { encoding: "utf8" });
  const answer = JSON.parse(out) as { png: string; width: number; height: number };
  const png = PNG.sync.read(Buffer.from(answer.png, "base64"));
  const bits: number[] = [];
  for (let k = 0; k < png.width * png.height; k++) bits.push(png.data[k * 4] < 128 ? 1 : 0);
  return { W: answer.width, H: answer.height, bits };
}

describe.skipIf(!existsSync(host))("the canvas's dots equal the host's", () => {
  const png = picture();
  const data = `data:image/png;base64,${Buffer.from(PNG.sync.write(png)).toString("base64")}`;
  it.each([
    // width x height mm, settings
    [1.625, 1.125, { dither: "threshold", threshold: 128 }], // 13 x 9 dots: one dot a pixel
    [1, 0.5, { dither: "threshold", threshold: 100 }], // shrunk, pixels split between dots
    [3.75, 2.5, { dither: "threshold", threshold: 160, invert: true }], // enlarged
    [2.375, 1.375, { dither: "diffusion", threshold: 128 }],
    [0.875, 0.625, { dither: "diffusion", threshold: 90, invert: true }],
  ])("%f x %f mm, %j", (width, height, settings) => {
    const element = { id: "a", type: "image", x: 0, y: 0, width, height, data, invert: false, ...settings };
    const fromHost = hostDots(element);
    const W = dots(width);
    const H = dots(height);
    expect([fromHost.W, fromHost.H]).toEqual([W, H]);
    const ours = Array.from(imageDots(png.data, png.width, png.height, W, H, imageSettings(element)));
    expect(ours).toEqual(fromHost.bits);
    // Neither all paper nor all ink: the comparison says something.
    expect(new Set(ours).size).toBe(2);
  });
});
