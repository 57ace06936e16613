import { describe, expect, it } from "vitest";
import { type Symbology, barcodeProblems, contentProblem, symbologyOf } from "./barcodeContent";

describe("symbologyOf (the compiler's mapping)", () => {
  it.each<[unknown, Symbology]>([
    ["CODE128", "code128"],
    ["128", "code128"],
    ["code39", "code39"],
    ["39", "code39"],
    ["EAN13", "ean13"],
    ["ean8", "ean8"],
    ["UPC-A", "upca"],
    ["upca", "upca"],
    ["ITF", "itf"],
    ["itf25", "itf"],
    ["Codabar", "codabar"],
    ["itf14", "itf14"],
    ["gs1-128", "gs1-128"],
    ["GS1-DataMatrix", "gs1-datamatrix"],
    ["MaxiCode", "maxicode"],
    // anything else prints as Code 128
    ["EAN-13", "code128"],
    ["ITF-14", "code128"],
    ["QR", "code128"],
    ["", "code128"],
    [undefined, "code128"],
    [13, "code128"],
  ])("%j prints as %s", (type, symbology) => {
    expect(symbologyOf(type)).toBe(symbology);
  });
});

describe("contentProblem", () => {
  const EAN13 = "needs 12 or 13 digits";
  const EAN8 = "needs 7 or 8 digits";
  const UPCA = "needs 11 or 12 digits";
  const ITF = "needs an even number of digits";
  const CODABAR = "takes only digits and - $ : / . + between optional A, B, C or D start and stop letters";
  const CODE39 = "takes only plain ASCII characters";
  it.each<[Symbology, string, string | null]>([
    ["ean13", "590123412345", null],
    ["ean13", "5901234123457", null],
    ["ean13", "59012341234", EAN13],
    ["ean13", "59012341234570", EAN13],
    ["ean13", "59012341234A", EAN13],
    ["ean13", " 590123412345", EAN13],
    ["ean13", "５９０１２３４１２３４５", EAN13],
    ["ean8", "9638507", null],
    ["ean8", "96385074", null],
    ["ean8", "963850", EAN8],
    ["ean8", "963850745", EAN8],
    ["upca", "03600029145", null],
    ["upca", "036000291452", null],
    ["upca", "0360002914", UPCA],
    ["upca", "036000-29145", UPCA],
    ["itf", "12", null],
    ["itf", "00012345678905", null],
    ["itf", "123", ITF],
    ["itf", "12A4", ITF],
    ["codabar", "A40156B", null],
    ["codabar", "a40156d", null],
    ["codabar", "40156", null],
    ["codabar", "1-2$3:4/5.6+7", null],
    ["codabar", "AB", null],
    ["codabar", "A40156", CODABAR],
    ["codabar", "40156B", CODABAR],
    ["codabar", "A401E6B", CODABAR],
    ["codabar", "E40156E", CODABAR],
    ["codabar", "401 56", CODABAR],
    ["code39", "HELLO world ~!", null],
    ["code39", "Müller", CODE39],
    ["code39", "tab\there", CODE39],
    ["code128", "Grüße 東京", null],
    ["code128", "", "has no content"],
    ["ean13", "", "has no content"],
    ["itf", "", "has no content"],
    ["codabar", "", "has no content"],
  ])("%s %j", (symbology, content, reason) => {
    expect(contentProblem(symbology, content)).toBe(reason);
  });
});

describe("barcodeProblems", () => {
  const barcode = (id: string, barcodeType: unknown, content: unknown) => ({ id, type: "barcode", x: 0, y: 0, barcodeType, content });
  const text = (id: string, content: string) => ({ id, type: "text", x: 0, y: 0, content, fontSize: "2" });

  it("numbers barcodes among barcodes only, in element order, with the issue's wording", () => {
    const elements = [
      barcode("a", "CODE128", "ok"),
      text("t", "12"),
      barcode("b", "ITF", "12"),
      { id: "q", type: "qrcode", content: "" },
      barcode("c", "EAN13", "12345"),
      barcode("d", "codabar", "X1X"),
      barcode("e", "CODE39", ""),
    ];
    expect(barcodeProblems(elements).map((p) => [p.id, p.number, p.name, p.message])).toEqual([
      ["c", 3, "EAN-13", "Barcode 3 (EAN-13) needs 12 or 13 digits; the printer will skip it"],
      [
        "d",
        4,
        "Codabar",
        "Barcode 4 (Codabar) takes only digits and - $ : / . + between optional A, B, C or D start and stop letters; the printer will skip it",
      ],
      ["e", 5, "Code 39", "Barcode 5 (Code 39) has no content; the printer will skip it"],
    ]);
  });

  it.each([
    { name: "a column placeholder", content: "{{SKU}}" },
    { name: "text around a placeholder", content: "59{{SKU}}" },
    { name: "the serial number", content: "{{#}}" },
  ])("without data, $name is not checked", ({ content }) => {
    expect(barcodeProblems([barcode("b", "EAN13", content)])).toEqual([]);
    expect(barcodeProblems([barcode("b", "EAN13", content)], true)).toHaveLength(1);
  });

  it("escaped braces are plain text and are checked as they print", () => {
    expect(barcodeProblems([barcode("b", "EAN13", "{{{{1}}}}")]).map((p) => p.reason)).toEqual(["needs 12 or 13 digits"]);
  });

  it("reads stored records defensively", () => {
    const records = [null, 7, "x", barcode("n", "EAN8", 1234567), barcode("m", "EAN8", { digits: 1 }), { type: "barcode" }];
    expect(barcodeProblems(records).map((p) => [p.id, p.index, p.number, p.reason])).toEqual([
      ["m", 4, 2, "has no content"],
      ["", 5, 3, "has no content"],
    ]);
  });
});
