import { describe, expect, it } from "vitest";
import { baudSelectOptions, parseBaudChoice, parseDensity } from "./settingChoices";

describe("baudSelectOptions", () => {
  it("offers the four rates when one of them is in force", () => {
    expect(baudSelectOptions(19200).map((o) => o.text)).toEqual([
      "9600 baud (Standard)",
      "19200 baud",
      "38400 baud",
      "115200 baud (High Speed)",
    ]);
  });

  it.each([
    [57600, ["9600", "19200", "38400", "57600", "115200"]],
    [4800, ["4800", "9600", "19200", "38400", "115200"]],
  ])("a rate without its own option (%i) is listed in its place", (rate, order) => {
    const options = baudSelectOptions(rate);
    expect(options.map((o) => String(o.rate))).toEqual(order);
    expect(options.find((o) => o.rate === rate)?.text).toBe(`${rate} baud`);
  });

  it.each([
    ["115200", 115200],
    ["", 9600],
    ["x", 9600],
  ])("the option value %j reads as %i", (value, rate) => {
    expect(parseBaudChoice(value)).toBe(rate);
  });

  it.each([
    ["12", 12],
    ["", 10],
  ])("the slider value %j reads as %i", (value, density) => {
    expect(parseDensity(value)).toBe(density);
  });
});
