import { describe, expect, it } from "vitest";
import { fieldsOf, nonZeroField, numberField, textField } from "./elementFields";

describe("element field readers", () => {
  it.each([
    ["text", "abc", "abc"],
    ["number", 12.5, "12.5"],
    ["flag", true, "true"],
    ["missing", undefined, ""],
    ["null", null, ""],
    ["object", { a: 1 }, ""],
    ["list", ["a"], ""],
  ])("textField of %s", (_name, v, expected) => {
    expect(textField(v)).toBe(expected);
  });

  it.each([
    ["number", 12.5, 7, 12.5],
    ["zero", 0, 7, 0],
    ["negative", -3, 7, -3],
    ["numeric text", " 4.5 ", 7, 4.5],
    ["empty text", "", 7, 7],
    ["word", "abc", 7, 7],
    ["NaN", Number.NaN, 7, 7],
    ["Infinity", Number.POSITIVE_INFINITY, 7, 7],
    ["overflowing text", "1e400", 7, 7],
    ["null", null, 7, 7],
    ["flag", true, 7, 7],
    ["object", {}, 7, 7],
  ])("numberField of %s", (_name, v, fallback, expected) => {
    expect(numberField(v, fallback)).toBe(expected);
  });

  it.each([
    [0, 40, 40],
    ["0", 40, 40],
    [undefined, 40, 40],
    [25, 40, 25],
  ])("nonZeroField(%s) counts 0 as missing", (v, fallback, expected) => {
    expect(nonZeroField(v, fallback)).toBe(expected);
  });

  it("fieldsOf never fails", () => {
    expect(fieldsOf(null)).toEqual({});
    expect(fieldsOf("x")).toEqual({});
    expect(fieldsOf({ a: 1 })).toEqual({ a: 1 });
  });
});
