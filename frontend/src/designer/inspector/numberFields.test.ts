import { describe, expect, it } from "vitest";
import { type NumberRule, formatNumberField, keepsDraft, readNumberField } from "./numberFields";

const position: NumberRule = { fallback: 0, oneDecimal: true };
const height: NumberRule = { fallback: 10 };
const qrSize: NumberRule = { fallback: 20 };
const thickness: NumberRule = { fallback: 1, whole: true };
const rotation: NumberRule = { fallback: 0, whole: true };

describe("reading a number field", () => {
  it.each<[string, string, NumberRule, number]>([
    ["empty X", "", position, 0],
    ["0 in X", "0", position, 0],
    ["typed X", "12.3", position, 12.3],
    ["negative X kept", "-4", position, -4],
    ["0 in a barcode height", "0", height, 10],
    ["empty height", "", height, 10],
    ["blank height", "   ", height, 10],
    ["0.0 in a height", "0.0", height, 10],
    ["-0 in a height", "-0", height, 10],
    ["unclamped QR size", "100", qrSize, 100],
    ["QR size below its step range", "3", qrSize, 3],
    ["0 in thickness", "0", thickness, 1],
    ["2.7 in border", "2.7", thickness, 2],
    ["-3.5 in thickness", "-3.5", thickness, -3],
    ["0.5 in thickness truncates to 0", "0.5", thickness, 1],
    ["45 in rotation", "45", rotation, 45],
    ["-90 in rotation", "-90", rotation, -90],
    ["0 in rotation", "0", rotation, 0],
    ["not finite (1e400) in height", "1e400", height, 10],
    ["not finite in X", "-1e400", position, 0],
    ["not finite in thickness", "1e999", thickness, 1],
    ["a lone minus", "-", height, 10],
    ["a word", "abc", qrSize, 20],
    ["a trailing dot", "7.", height, 7],
    ["exponent form", "1e2", height, 100],
  ])("%s: %j stores %s", (_name, text, rule, expected) => {
    expect(readNumberField(text, rule)).toBe(expected);
  });
});

describe("showing a stored value", () => {
  it.each<[unknown, NumberRule, string]>([
    [4, position, "4.0"],
    [12.34, position, "12.3"],
    [-2, position, "-2.0"],
    [52, { fallback: 10, oneDecimal: true }, "52.0"],
    [12, height, "12"],
    [2.5, height, "2.5"],
    [45, rotation, "45"],
    [undefined, position, ""],
    ["12", height, ""],
    [Number.NaN, height, ""],
  ])("%s shows %j", (stored, rule, expected) => {
    expect(formatNumberField(stored, rule)).toBe(expected);
  });
});

describe("keeping the text being typed", () => {
  it.each<[string, string, NumberRule, unknown, unknown, boolean]>([
    ["empty, fallback stored", "", height, 10, 10, true],
    ["a lone minus", "-", position, 0, 0, true],
    ["a trailing dot", "1.", height, 1, 1, true],
    ["not finite", "1e400", height, 10, 10, true],
    ["trailing zero", "4.50", height, 4.5, 4.5, true],
    ["0 in X (its fallback is 0)", "0", position, 0, 0, true],
    ["snapped position", "13", position, 14, 14, true],
    ["0 in a height shows the fallback", "0", height, 10, 10, false],
    ["2.7 in a border shows the whole number", "2.7", thickness, 2, 2, false],
    ["changed elsewhere since (undo)", "12", height, 12, 5, false],
    ["snapped, then moved by an arrow", "13", position, 14, 16, false],
  ])("%s", (_name, draft, rule, atWrite, now, expected) => {
    expect(keepsDraft(draft, rule, atWrite, now)).toBe(expected);
  });
});
