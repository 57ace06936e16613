import { describe, expect, it } from "vitest";
import { areaAverage, dots, greyOverWhite, imageDots, imageSettings, oneBit } from "./imageDots";

const T = { dither: "threshold", threshold: 128, invert: false } as const;

/** RGBA pixels from opaque greys. */
function greys(values: number[]): number[] {
  return values.flatMap((g) => [g, g, g, 255]);
}

/** Dots as rows of "#" (printed) and "." for reading in a failure. */
function rows(bits: Uint8Array, W: number): string[] {
  const out: string[] = [];
  for (let k = 0; k < bits.length; k += W) out.push(Array.from(bits.slice(k, k + W), (b) => (b ? "#" : ".")).join(""));
  return out;
}

describe("dots", () => {
  it.each([
    [30, 240],
    [0.0625, 1], // 0.5 dot rounds away from zero
    [0.1875, 2], // 1.5
    [-0.0625, -1],
    [12.34, 99], // 98.72
  ])("%f mm is %i dots", (mm, expected) => expect(dots(mm)).toBe(expected));
});

describe("imageSettings", () => {
  it.each([
    [{}, { dither: "threshold", threshold: 128, invert: false }],
    [{ dither: "diffusion", threshold: 300, invert: true }, { dither: "diffusion", threshold: 255, invert: true }],
    [{ dither: "floyd", threshold: -4, invert: "yes" }, { dither: "threshold", threshold: 0, invert: false }],
    [{ threshold: "90" }, { dither: "threshold", threshold: 128, invert: false }],
  ])("%j reads as %j", (record, expected) => expect(imageSettings(record)).toEqual(expected));
});

describe("greyOverWhite", () => {
  it.each([
    // [r, g, b, a] -> grey
    [[0, 0, 0, 255], 0],
    [[0, 0, 0, 0], 255], // fully transparent black is paper
    [[255, 0, 0, 255], 76.245], // 0.299 * 255
    [[0, 0, 0, 51], 204], // 255 * 204 / 255
    [[0, 255, 0, 255], 149.685], // 0.587 * 255
    [[100, 100, 100, 128], 177.196078], // (100*128 + 255*127) / 255 = 45185 / 255
  ])("%j is grey %f", (px, expected) => expect(greyOverWhite(px, 1)[0]).toBeCloseTo(expected, 5));
});

describe("areaAverage", () => {
  it("halves a 4 x 2 picture to 2 x 1 by whole pixels", () => {
    const out = areaAverage(Float64Array.from([0, 100, 200, 255, 0, 100, 200, 255]), 4, 2, 2, 1);
    expect(Array.from(out)).toEqual([50, 227.5]);
  });

  it("weights pixels by the part of them a dot covers (3 -> 2)", () => {
    // Dot 0 covers [0, 1.5): pixel 0 whole, half of pixel 1: (0*1 + 90*0.5) / 1.5 = 30.
    // Dot 1 covers [1.5, 3): half of pixel 1, pixel 2 whole: (90*0.5 + 240*1) / 1.5 = 190.
    const out = areaAverage(Float64Array.from([0, 90, 240]), 3, 1, 2, 1);
    expect(out[0]).toBeCloseTo(30, 9);
    expect(out[1]).toBeCloseTo(190, 9);
  });

  it("repeats pixels when enlarging (2 x 1 -> 4 x 2)", () => {
    const out = areaAverage(Float64Array.from([10, 250]), 2, 1, 4, 2);
    expect(Array.from(out)).toEqual([10, 10, 250, 250, 10, 10, 250, 250]);
  });
});

describe("oneBit", () => {
  it("prints a grey strictly below the threshold", () => {
    const levels = Float64Array.from([0, 127, 128, 255]);
    expect(Array.from(oneBit(levels, 4, 1, T))).toEqual([1, 1, 0, 0]);
    expect(Array.from(oneBit(levels, 4, 1, { ...T, threshold: 0 }))).toEqual([0, 0, 0, 0]);
    expect(Array.from(oneBit(levels, 4, 1, { ...T, threshold: 255 }))).toEqual([1, 1, 1, 0]);
    expect(Array.from(oneBit(levels, 4, 1, { ...T, invert: true }))).toEqual([0, 0, 1, 1]);
  });

  it("diffuses the error right 7/16, down-left 3/16, down 5/16, down-right 1/16", () => {
    // 2 x 2 of grey 100. (0,0): 100 < 128 -> black, error 100.
    //   (1,0) = 100 + 43.75 = 143.75 -> white, error -111.25
    //   (0,1) = 100 + 31.25 + (-111.25*3/16 = -20.859375) = 110.390625 -> black, error 110.390625
    //   (1,1) = 100 + 6.25 + (-111.25*5/16 = -34.765625) + 110.390625*7/16 (48.29589844) = 119.78027 -> black
    expect(rows(oneBit(Float64Array.from([100, 100, 100, 100]), 2, 2, { ...T, dither: "diffusion" }), 2)).toEqual(["#.", "##"]);
    // A flat mid grey comes out as an even mix, where a plain threshold prints all of it.
    const mid = new Float64Array(16).fill(127);
    const diffused = oneBit(mid, 4, 4, { ...T, dither: "diffusion" });
    expect(diffused.reduce((a, b) => a + b, 0)).toBe(8);
    expect(oneBit(mid, 4, 4, T).reduce((a, b) => a + b, 0)).toBe(16);
  });

  it("invert turns the diffused result over after dithering", () => {
    const levels = Float64Array.from([100, 100, 100, 100]);
    const plain = oneBit(levels, 2, 2, { ...T, dither: "diffusion" });
    const inverted = oneBit(levels, 2, 2, { ...T, dither: "diffusion", invert: true });
    expect(Array.from(inverted)).toEqual(Array.from(plain, (b) => 1 - b));
  });
});

describe("imageDots", () => {
  it("turns a small picture into the expected dots end to end", () => {
    // 4 x 2: black, white, 50%-transparent black, red / white, black, transparent, dark grey.
    const rgba = [
      ...[0, 0, 0, 255], ...[255, 255, 255, 255], ...[0, 0, 0, 128], ...[255, 0, 0, 255],
      ...[255, 255, 255, 255], ...[0, 0, 0, 255], ...[0, 0, 0, 0], ...[40, 40, 40, 255],
    ];
    // At full size: greys 0, 255, 127, 76.2 / 255, 0, 255, 40.
    expect(rows(imageDots(rgba, 4, 2, 4, 2, T), 4)).toEqual(["#.##", ".#.#"]);
    // Halved to 2 x 1: (0+255+255+0)/4 = 127.5 and (127+76.2+255+40)/4 = 124.6: both below 128;
    // at 125 only the second.
    expect(rows(imageDots(rgba, 4, 2, 2, 1, T), 2)).toEqual(["##"]);
    expect(rows(imageDots(rgba, 4, 2, 2, 1, { ...T, threshold: 125 }), 2)).toEqual([".#"]);
  });

  it("an even grey of 128 prints at threshold 128, as on the host", () => {
    // 0.299 + 0.587 + 0.114 is not exactly 1 in doubles: 128 comes to 127.99999999999999.
    expect(greyOverWhite(greys([128]), 1)[0]).toBeLessThan(128);
    expect(Array.from(imageDots(greys([127, 128, 129]), 3, 1, 3, 1, T))).toEqual([1, 1, 0]);
  });

  it("gives no dots for an empty target", () => {
    expect(imageDots(greys([0]), 1, 1, 0, 5, T).length).toBe(0);
  });
});
