import { describe, expect, it } from "vitest";
import { contentError, problemOf } from "./barcodeContent";
import { gs1CheckDigit, readGs1 } from "./gs1";

// The host's table of element strings (tests/unit/gs1.test.cpp): the same rules, the same words.
const ELEMENT_STRINGS: [string, string, string | null][] = [
  ["GTIN, expiry and batch", "(01)09501101530003(17)270101(10)AB-123", null],
  ["SSCC of a pallet", "(00)106141411234567897", null],
  ["SSCC with a wrong check digit", "(00)106141411234567898", "(00) check digit should be 7, not 8"],
  ["GTIN with a wrong check digit", "(01)09501101530004", "(01) check digit should be 3, not 4"],
  ["content GTIN and count", "(02)09501101530003(37)24", null],
  ["ship-to GLN", "(410)0614141000418", null],
  ["party GLN with a wrong check digit", "(417)0614141000419", "(417) check digit should be 8, not 9"],
  ["GTIN one digit short", "(01)0950110153000", "(01) needs 14 digits, not 13"],
  ["GTIN with a letter", "(01)0950110153000A", "(01) takes digits only, not \"A\""],
  ["batch of 20 characters", "(10)ABCDEFGHIJ0123456789", null],
  ["batch of 21 characters", "(10)ABCDEFGHIJ0123456789X", "(10) takes 1 to 20 characters, not 21"],
  ["batch with a character outside GS1's set", "(10)AB#1", "(10) cannot hold \"#\""],
  ["batch with a letter beyond ASCII", "(10)Łódź", "(10) cannot hold \"Ł\""],
  ["empty serial", "(01)09501101530003(21)", "(21) has no data"],
  ["count of nine digits", "(30)123456789", "(30) takes 1 to 8 digits, not 9"],
  ["expiry with day 00 (the whole month)", "(17)270100", null],
  ["expiry in month 13", "(17)271301", "(17) 271301 is not a date (YYMMDD)"],
  ["30 February", "(15)270230", "(15) 270230 is not a date (YYMMDD)"],
  ["29 February of a leap year", "(11)280229", null],
  ["29 February of another year", "(11)270229", "(11) 270229 is not a date (YYMMDD)"],
  ["expiry date and time", "(7003)2701011530", null],
  ["expiry date and time on day 00", "(7003)2701001530", "(7003) 2701001530 is not a date and time (YYMMDDhhmm)"],
  ["production date and hour", "(8008)27010115", null],
  ["production hour 24", "(8008)27010124", "(8008) 27010124 is not a date and hour (YYMMDDhh)"],
  ["net weight, kilograms with 3 decimals", "(01)09501101530003(3103)000185", null],
  ["net weight with 6 decimals", "(3106)000185", "(3106) is not an Application Identifier the studio knows"],
  ["length, metres", "(3112)001250", null],
  ["amount payable in euro", "(3912)978123456", null],
  ["percentage off", "(3940)0150", null],
  ["GDTI with serial", "(253)0614141000418ABC1", null],
  ["GDTI without serial", "(253)0614141000418", null],
  ["GDTI with a wrong check digit", "(253)0614141000417X", "(253) check digit should be 8, not 7"],
  ["GRAI", "(8003)00614141000418A1", null],
  ["ship-to postcode with country", "(421)528AB123", null],
  ["country of origin", "(422)528", null],
  ["internal company data", "(91)ANYTHING-1", null],
  ["customer part number", "(241)PART/7", null],
  ["unknown AI", "(123)1", "(123) is not an Application Identifier the studio knows"],
  ["AI of one digit", "(1)1", "(1) is not an Application Identifier: they are 2 to 4 digits"],
  ["no parenthesis", "0109501101530003", "GS1 content starts with an Application Identifier in parentheses, such as (01)"],
  ["unclosed AI", "(01)09501101530003(17", "\"(17\" has no closing parenthesis"],
  ["empty", "", "GS1 content is empty: start with an Application Identifier such as (01)"],
];

describe("GS1 element strings", () => {
  it.each(ELEMENT_STRINGS)("%s", (_name, text, error) => {
    const read = readGs1(text);
    expect("error" in read ? read.error : null).toBe(error);
  });

  it("marks the fields a separator must end", () => {
    const read = readGs1("(01)09501101530003(10)AB-123(21)S1");
    expect("fields" in read ? read.fields.map((f) => [f.ai, f.needsSeparator]) : read).toEqual([
      ["01", false],
      ["10", true],
      ["21", true],
    ]);
  });

  it("computes GS1 check digits", () => {
    expect(gs1CheckDigit("0950110153000")).toBe("3");
    expect(gs1CheckDigit("10614141123456789")).toBe("7");
  });
});

describe("check digits that protect the user", () => {
  it.each<[Parameters<typeof contentError>[0], string, string | null]>([
    ["ean13", "4006381333931", null],
    ["ean13", "4006381333932", "EAN-13 check digit should be 1, not 2: 4006381333931"],
    ["ean13", "400638133393", null],
    ["ean8", "96385070", "EAN-8 check digit should be 4, not 0: 96385074"],
    ["upca", "036000291459", "UPC-A check digit should be 2, not 9: 036000291452"],
    ["itf14", "15400141288761", "ITF-14 check digit should be 3, not 1: 15400141288763"],
    ["itf14", "1540014128876", null],
    ["itf", "15400141288761", null],
    ["gs1-128", "(01)09501101530004", "(01) check digit should be 3, not 4"],
    ["gs1-datamatrix", "(01)09501101530003(17)270101(10)AB-123", null],
    ["code128", "4006381333932", null],
  ])("%s %j", (symbology, content, error) => {
    expect(contentError(symbology, content)).toBe(error);
  });

  it("is an error that names the barcode; a Code 128 beyond ISO 8859-1 is a warning", () => {
    expect(problemOf("ean13", "4006381333932", 2)).toEqual({
      name: "EAN-13",
      reason: "EAN-13 check digit should be 1, not 2: 4006381333931",
      severity: "error",
      message: "Barcode 2 (EAN-13): EAN-13 check digit should be 1, not 2: 4006381333931",
    });
    expect(problemOf("code128", "Łódź", 1)).toEqual({
      name: "Code 128",
      reason: 'cannot carry "Ł", "ź": it would scan as other characters',
      severity: "warning",
      message: 'Barcode 1 (Code 128) cannot carry "Ł", "ź": it would scan as other characters',
    });
    expect(problemOf("code128", "Grüße", 1)).toBeNull();
  });
});
