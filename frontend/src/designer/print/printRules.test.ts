import { describe, expect, test } from "vitest";
import { copiesDown, copiesFromField, copiesUp } from "./copies";
import { labelNameBadge, printFailureText, printSuccessText, startingChoices } from "./printRules";

describe("label name badge", () => {
  test.each([
    [{ name: "58×40mm (Retail / Barcode)", width: 58, height: 40 }, "58×40mm (Retail / Barcode)"],
    [{ name: "Custom", width: 70, height: 30 }, "Custom (70×30mm)"],
    [{ name: "40×58mm (Portrait)", width: 40, height: 58 }, "40×58mm (Portrait)"],
    [{ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, '101.6×152.4mm (4"×6" Shipping)'],
    // The name of the size before it was turned no longer shows the dimensions.
    [{ name: "58×40mm (Retail / Barcode)", width: 40, height: 58 }, "58×40mm (Retail / Barcode) (40×58mm)"],
    [{ name: "58x40 label", width: 58, height: 40 }, "58x40 label (58×40mm)"],
  ])("%j reads %j", (size, badge) => {
    expect(labelNameBadge(size)).toBe(badge);
  });
});

describe("copies typed into a field", () => {
  test.each([
    ["5", 5],
    ["1500", 1500],
    ["", 1],
    ["0", 1],
    ["-3", 1],
    ["2.7", 2],
    ["0.5", 1],
    ["abc", 1],
    [" 12 ", 12],
  ])("%j stores %d", (text, copies) => {
    expect(copiesFromField(text)).toBe(copies);
  });

  test.each([
    [1, 1, 2],
    [5, 4, 6],
    [999, 998, 999],
    [1500, 1499, 999],
  ])("from %d, − gives %d and + gives %d", (from, down, up) => {
    expect(copiesDown(from)).toBe(down);
    expect(copiesUp(from)).toBe(up);
  });
});

describe("starting choices", () => {
  test.each([
    ["the settings' values", { density: 12, speed: 5, autoCut: true }, { density: 12, speed: 5, autoCut: true, paperType: "gap" }],
    ["defaults of the store", { density: 10, speed: 4, autoCut: false }, { density: 10, speed: 4, autoCut: false, paperType: "gap" }],
    ["nothing in the settings", {}, { density: 10, speed: 3, autoCut: false, paperType: "gap" }],
    [
      "fields a restored backup left empty",
      { density: null, speed: undefined, autoCut: null } as never,
      { density: 10, speed: 3, autoCut: false, paperType: "gap" },
    ],
  ])("from %s", (_, settings, choices) => {
    expect(startingChoices(settings)).toEqual(choices);
  });
});

test("status texts", () => {
  expect(printSuccessText(1)).toBe("Label printed successfully! (1 copies)");
  expect(printSuccessText(5)).toBe("Label printed successfully! (5 copies)");
  expect(printFailureText("Could not connect to 127.0.0.1:9100")).toBe("Failed to print: Could not connect to 127.0.0.1:9100");
});
