// With a host, the print dialog reads a chosen CSV file through `read_data_file`; the
// browser preview reads it with its own copy of the reader. Both must make the same
// columns, rows and encoding of the same bytes, and refuse a broken file in the same words.
import { describe, expect, it } from "vitest";
import { hostBuilt, invokeHost } from "../test/host";
import { readCsvBytes } from "./csv";

const utf8 = (text: string) => new TextEncoder().encode(text);

const utf16 = (text: string, little: boolean) => {
  const out = [little ? 0xff : 0xfe, little ? 0xfe : 0xff];
  for (let i = 0; i < text.length; i += 1) {
    const u = text.charCodeAt(i);
    out.push(...(little ? [u & 0xff, u >> 8] : [u >> 8, u & 0xff]));
  }
  return new Uint8Array(out);
};

const FILES: [name: string, bytes: Uint8Array][] = [
  ["comma", utf8("Name,Price\nTea,2.50\nCoffee,3.10\n")],
  ["semicolon", utf8("Name;Price\nTea;2,50\n")],
  ["tab", utf8("Name\tPrice\nTea\t2.50\n")],
  ["more semicolons than commas", utf8("a;b,c;d\n1;2,3;4\n")],
  ["a tie of comma and tab", utf8("a\tb,c\n1\t2,3\n")],
  ["separators inside quotes do not count", utf8('"x;y;z",b\n1,2\n')],
  ["crlf, no final break", utf8("Name,Price\r\nTea,2.50\r\nCoffee,3.10")],
  ["quoted separator, quote, line break", utf8('Name,Note\n"Tea, green","say ""hi""\nthen go"\n')],
  ["a quoted header", utf8('"Unit Price","Name"\n1,a\n')],
  ["byte-order mark", utf8("\uFEFFName;Price\nTea;1\n")],
  ["spaces kept", utf8("Name, Price\n Tea , 2\n")],
  ["blank lines skipped", utf8("A,B\n\n1,2\n\r\n3,4\n\n")],
  ["header only", utf8("A,B\n")],
  ["empty values", utf8("A,B,C\n,,\n1,,3\n")],
  ["Windows-1252", new Uint8Array([...utf8("Name;Price\nCaf"), 0xe9, 0x3b, 0x80, 0x20, 0x35, 0x0a])],
  ["UTF-8 beyond Latin-1", utf8("Ürün;Fiyat\nÇay;€ 5\n東京;1\n")],
  ["UTF-16 LE", utf16("Name;Price\nCafé;€ 5\n", true)],
  ["UTF-16 BE", utf16("Name;Price\nCafé;€ 5\n", false)],
  ["ragged row", utf8("A,B\n1,2\n3\n")],
  ["too many fields", utf8("A,B\n1,2,3\n")],
  ["after a quoted break and a blank line", utf8('A,B\n"x\ny",2\n\n1,2,3\n')],
  ["multi-line row", utf8('A,B\n"x\ny"\n')],
  ["unclosed quote", utf8('A,B\n1,"open\n2,3\n')],
  ["empty file", utf8("")],
  ["only blank lines", utf8("\n\n")],
  ["duplicate column", utf8("Name,Price, Name\n")],
];

// Where the browser preview's reader is known to part from the host's: it takes the first
// line end for every line, so a file of mixed line ends runs rows together; and it keeps a
// quote inside an unquoted value that the host refuses.
const KNOWN_TO_DIFFER: [name: string, bytes: Uint8Array][] = [
  ["mixed line ends", utf8("A,B\r\n1,2\n3,4\r\n")],
  ["a quote inside a value", utf8('A,B\n1,x"y"\n')],
];

function base64(bytes: Uint8Array): string {
  return Buffer.from(bytes).toString("base64");
}

describe.skipIf(!hostBuilt)("a CSV file is read as the host reads it", () => {
  async function judged(name: string, bytes: Uint8Array) {
    const file = `${name}.csv`;
    const read = readCsvBytes(bytes.buffer as ArrayBuffer);
    const ours = read.ok ? { ok: true, columns: read.data.columns, rows: read.data.rows, encoding: read.encoding } : { ok: false, error: `${file}: ${read.error}` };
    const answer = await invokeHost<{ columns: string[]; rows: Record<string, string>[]; encoding: string }>("read_data_file", {
      name: file,
      data: base64(bytes),
    });
    const host = answer.ok
      ? { ok: true, columns: answer.value.columns, rows: answer.value.rows, encoding: answer.value.encoding }
      : { ok: false, error: answer.error };
    return { ours, host };
  }

  it.each(FILES)("%s", async (name, bytes) => {
    const { ours, host } = await judged(name, bytes);
    expect(ours).toEqual(host);
  });

  it.fails.each(KNOWN_TO_DIFFER)("%s, until the copy follows the host", async (name, bytes) => {
    const { ours, host } = await judged(name, bytes);
    expect(ours).toEqual(host);
  });

});
