import { afterEach, describe, expect, it, vi } from "vitest";
import { usePrinterStore } from "../../stores/printerStore";
import { type ImageResult, clearImageResults, imageInputs, imageResult } from "./imagePreview";

const record = (over: Record<string, unknown> = {}) => ({
  id: "a",
  type: "image",
  x: 3,
  y: 4,
  width: 30,
  height: 12.5,
  data: "data:image/png;base64,AAAA",
  dither: "threshold",
  threshold: 128,
  invert: false,
  ...over,
});

afterEach(() => {
  clearImageResults();
  vi.restoreAllMocks();
});

describe("imageInputs", () => {
  it.each([
    [{}, { W: 240, H: 100, dither: "threshold", threshold: 128, invert: false }],
    [{ width: 0.0625, height: -1 }, { W: 1, H: -8 }],
    [{ dither: "ordered", threshold: 999, invert: 1 }, { dither: "threshold", threshold: 255, invert: false }],
    [{ width: "30", data: 5 }, { W: 0, data: "" }],
  ])("reads %j", (over, expected) => expect(imageInputs(record(over))).toMatchObject(expected));

  it("leaves out where the element stands and how it is turned", () => {
    expect(imageInputs(record({ x: 40, y: 9, rotation: 90 }))).toEqual(imageInputs(record()));
  });
});

describe("imageResult", () => {
  it("asks once per picture and settings; a new threshold asks again", async () => {
    const made: number[] = [];
    const make = (i: { threshold: number }) => {
      made.push(i.threshold);
      return Promise.resolve({ ok: false, message: String(i.threshold) } as ImageResult);
    };
    await imageResult(imageInputs(record()), make);
    await imageResult(imageInputs(record({ x: 50 })), make);
    await imageResult(imageInputs(record({ threshold: 90 })), make);
    await imageResult(imageInputs(record()), make);
    expect(made).toEqual([128, 90]);
  });

  it("gives the host's reason when it cannot read the picture, and sends the picture's own settings", async () => {
    const asked: unknown[] = [];
    usePrinterStore.setState({
      previewImage: (element) => {
        asked.push(element);
        return Promise.reject("This picture is over 4000 × 4000 pixels; choose a smaller one.");
      },
    });
    const result = await imageResult(imageInputs(record({ dither: "diffusion", threshold: 77, invert: true })));
    expect(result).toEqual({ ok: false, message: "This picture is over 4000 × 4000 pixels; choose a smaller one." });
    expect(asked).toEqual([
      expect.objectContaining({ type: "image", width: 30, height: 12.5, data: "data:image/png;base64,AAAA", dither: "diffusion", threshold: 77, invert: true }),
    ]);
  });
});
