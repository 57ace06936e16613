import { describe, expect, test } from "vitest";
import { readCustomSize, sizeLine } from "./customSize";

describe("custom W and H fields", () => {
  test.each([
    { w: "70", h: "30", size: { name: "Custom", width: 70, height: 30 } },
    { w: " 101.6 ", h: "152.4", size: { name: "Custom", width: 101.6, height: 152.4 } },
    { w: "5", h: "1000", size: { name: "Custom", width: 5, height: 1000 } },
    { w: "70", h: "", size: null },
    { w: "", h: "30", size: null },
    { w: "abc", h: "30", size: null },
    { w: "0", h: "30", size: null },
    { w: "-20", h: "30", size: null },
    { w: "4.9", h: "30", size: null },
    { w: "70", h: "1000.1", size: null },
    { w: "1e400", h: "30", size: null },
    { w: "Infinity", h: "30", size: null },
    { w: "NaN", h: "30", size: null },
  ])("W $w, H $h", ({ w, h, size }) => {
    expect(readCustomSize(w, h)).toEqual(size);
  });
});

test.each([
  { size: { width: 58, height: 40 }, o: "landscape", line: "58 × 40 mm • landscape" },
  { size: { width: 101.6, height: 152.4 }, o: "portrait", line: "101.6 × 152.4 mm • portrait" },
])("size line $line", ({ size, o, line }) => {
  expect(sizeLine(size, o)).toBe(line);
});
