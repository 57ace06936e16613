import { describe, expect, it } from "vitest";
import { detectSeparator, readCsv, readCsvBytes } from "./csv";

describe("readCsv (the host's reading of the same file)", () => {
  it.each<[string, string, string[], Record<string, string>[]]>([
    ["comma", "Name,Price\nTea,2.50\nCoffee,3.10\n", ["Name", "Price"], [{ Name: "Tea", Price: "2.50" }, { Name: "Coffee", Price: "3.10" }]],
    ["semicolon", "Name;Price\nTea;2,50\n", ["Name", "Price"], [{ Name: "Tea", Price: "2,50" }]],
    ["tab", "Name\tPrice\nTea\t2.50\n", ["Name", "Price"], [{ Name: "Tea", Price: "2.50" }]],
    ["crlf, no final break", "Name,Price\r\nTea,2.50\r\nCoffee,3.10", ["Name", "Price"], [{ Name: "Tea", Price: "2.50" }, { Name: "Coffee", Price: "3.10" }]],
    ["quoted separator, quote, line break", 'Name,Note\n"Tea, green","say ""hi""\nthen go"\n', ["Name", "Note"], [{ Name: "Tea, green", Note: 'say "hi"\nthen go' }]],
    ["byte-order mark", "\uFEFFName,Price\nTea,1\n", ["Name", "Price"], [{ Name: "Tea", Price: "1" }]],
    ["spaces kept", "Name, Price\n Tea , 2\n", ["Name", " Price"], [{ Name: " Tea ", " Price": " 2" }]],
    ["blank lines skipped", "A,B\n\n1,2\n\r\n3,4\n\n", ["A", "B"], [{ A: "1", B: "2" }, { A: "3", B: "4" }]],
    ["header only", "A,B\n", ["A", "B"], []],
  ])("%s", (_name, text, columns, rows) => {
    expect(readCsv(text)).toEqual({ ok: true, data: { columns, rows } });
  });

  it.each([
    ["ragged row", "A,B\n1,2\n3\n", "Line 3 has 1 field; the header has 2."],
    ["too many fields", "A,B\n1,2,3\n", "Line 2 has 3 fields; the header has 2."],
    ["after a quoted break and a blank line", 'A,B\n"x\ny",2\n\n1,2,3\n', "Line 5 has 3 fields; the header has 2."],
    ["multi-line row named by its first line", 'A,B\n"x\ny"\n', "Line 2 has 1 field; the header has 2."],
    ["unclosed quote", 'A,B\n1,"open\n2,3\n', "Line 2: a quoted value is never closed."],
    ["empty file", "", "The CSV data has no header row."],
    ["duplicate column", "Name,Price, Name\n", 'Column "Name" appears twice in the header.'],
  ])("refuses %s", (_name, text, error) => {
    expect(readCsv(text)).toEqual({ ok: false, error });
  });

  it("reads bytes that are not UTF-8 as Windows-1252, and those that are as UTF-8", () => {
    expect(readCsvBytes(new Uint8Array([0x41, 0x0a, 0x63, 0x61, 0x66, 0xe9, 0x0a]).buffer)).toEqual({
      ok: true,
      encoding: "Windows-1252",
      data: { columns: ["A"], rows: [{ A: "café" }] },
    });
    expect(readCsvBytes(new TextEncoder().encode("Ürün\nÇay\n").buffer)).toEqual({
      ok: true,
      encoding: "UTF-8",
      data: { columns: ["Ürün"], rows: [{ Ürün: "Çay" }] },
    });
  });

  it.each([
    ["a,b,c\n1;2;3;4;5\n", ","],
    ["a;b,c;d\n", ";"],
    ["a\tb\tc,d\n", "\t"],
    ["single\n", ","],
    ["a;b\tc,d\n", ","],
    ['"x;y;z",b\n', ","],
  ])("separator of %j is %j", (text, separator) => {
    expect(detectSeparator(text)).toBe(separator);
  });
});

describe("the encodings the host reads", () => {
  const utf16 = (text: string, little: boolean) => {
    const out = [little ? 0xff : 0xfe, little ? 0xfe : 0xff];
    for (let i = 0; i < text.length; i += 1) {
      const u = text.charCodeAt(i);
      out.push(...(little ? [u & 0xff, u >> 8] : [u >> 8, u & 0xff]));
    }
    return new Uint8Array(out).buffer;
  };
  it.each<[string, ArrayBuffer, string]>([
    ["UTF-8", new TextEncoder().encode("Name;Price\nCafé;€ 5\n").buffer as ArrayBuffer, "UTF-8"],
    ["Windows-1252", new Uint8Array([...new TextEncoder().encode("Name;Price\nCaf"), 0xe9, 0x3b, 0x80, 0x20, 0x35, 0x0a]).buffer, "Windows-1252"],
    ["UTF-16 LE", utf16("Name;Price\nCafé;€ 5\n", true), "UTF-16"],
    ["UTF-16 BE", utf16("Name;Price\nCafé;€ 5\n", false), "UTF-16"],
  ])("%s", (_name, bytes, encoding) => {
    expect(readCsvBytes(bytes)).toEqual({ ok: true, encoding, data: { columns: ["Name", "Price"], rows: [{ Name: "Café", Price: "€ 5" }] } });
  });
});
