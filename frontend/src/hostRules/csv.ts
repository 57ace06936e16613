// A CSV file for a run of labels, read the way the host reads one: a header row,
// comma, semicolon or tab (whichever the header line holds most of outside
// quotes; a comma on a tie), quoted values with separators, doubled quotes and
// line breaks, UTF-8 with or without a byte-order mark, values kept exactly, a
// row with the wrong number of fields an error naming its line.

import Papa from "papaparse";
import { trimName } from "./placeholders";

export interface CsvData {
  columns: string[];
  rows: Record<string, string>[];
}

export type CsvResult = { ok: true; data: CsvData } | { ok: false; error: string };

export function detectSeparator(text: string): "," | ";" | "\t" {
  let comma = 0;
  let semicolon = 0;
  let tab = 0;
  let quoted = false;
  for (const c of text.replace(/^\uFEFF/, "")) {
    if (c === '"') quoted = !quoted;
    if (quoted) continue;
    if (c === "\n" || c === "\r") break;
    if (c === ",") comma += 1;
    else if (c === ";") semicolon += 1;
    else if (c === "\t") tab += 1;
  }
  if (semicolon > comma && semicolon >= tab) return ";";
  if (tab > comma && tab > semicolon) return "\t";
  return ",";
}

// 0x80..0x9F of Windows-1252 (the undefined five as C1 controls), by table:
// some decoders take the label for ISO-8859-1.
const CP1252_HIGH = [
  0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030, 0x160, 0x2039, 0x152, 0x8d, 0x17d, 0x8f,
  0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178,
];

function fromWindows1252(bytes: Uint8Array): string {
  let out = "";
  for (let i = 0; i < bytes.length; i += 0x4000) {
    const codes = Array.from(bytes.subarray(i, i + 0x4000), (b) => (b >= 0x80 && b < 0xa0 ? CP1252_HIGH[b - 0x80] : b));
    out += String.fromCharCode(...codes);
  }
  return out;
}

export type CsvEncoding = "UTF-8" | "UTF-16" | "Windows-1252";

/** A chosen file's text as the host reads it: UTF-16 by its byte-order mark, UTF-8, else Windows-1252. */
export function decodeCsvBytes(bytes: ArrayBuffer): { text: string; encoding: CsvEncoding } {
  const head = new Uint8Array(bytes, 0, Math.min(2, bytes.byteLength));
  if (head[0] === 0xff && head[1] === 0xfe) return { text: new TextDecoder("utf-16le").decode(bytes), encoding: "UTF-16" };
  if (head[0] === 0xfe && head[1] === 0xff) return { text: new TextDecoder("utf-16be").decode(bytes), encoding: "UTF-16" };
  try {
    return { text: new TextDecoder("utf-8", { fatal: true }).decode(bytes), encoding: "UTF-8" };
  } catch {
    return { text: fromWindows1252(new Uint8Array(bytes)), encoding: "Windows-1252" };
  }
}

/** A chosen file's bytes, decoded as above and read as CSV. */
export function readCsvBytes(bytes: ArrayBuffer): CsvResult & { encoding?: CsvEncoding } {
  const { text, encoding } = decodeCsvBytes(bytes);
  const read = readCsv(text);
  return read.ok ? { ...read, encoding } : read;
}

const lineOf = (text: string, offset: number) => {
  let line = 1;
  for (let i = 0; i < offset && i < text.length; i += 1) {
    if (text[i] === "\n" || (text[i] === "\r" && text[i + 1] !== "\n")) line += 1;
  }
  return line;
};

export function readCsv(input: string): CsvResult {
  const text = input.replace(/^\uFEFF/, "");
  let columns: string[] | null = null;
  const rows: Record<string, string>[] = [];
  let error: string | null = null;
  let rowStart = 0;

  Papa.parse<string[]>(text, {
    delimiter: detectSeparator(text),
    quoteChar: '"',
    escapeChar: '"',
    step: (result, parser) => {
      const fields = result.data;
      const start = rowStart;
      rowStart = result.meta.cursor;
      // Where the record begins: past the line breaks that ended the one before.
      let at = start;
      while (text[at] === "\r" || text[at] === "\n") at += 1;
      const line = lineOf(text, at);
      const quoteError = result.errors.find((e) => e.type === "Quotes");
      if (quoteError) {
        error =
          quoteError.code === "MissingQuotes"
            ? `Line ${String(line)}: a quoted value is never closed.`
            : `Line ${String(line)}: a quote out of place (a value holding quotes must be quoted as a whole, its quotes doubled).`;
        parser.abort();
        return;
      }
      // A blank line (a stray "\r" included, when the file mixes line ends) is no record.
      if (fields.length === 1 && /^\r?$/.test(fields[0])) return;
      if (!columns) {
        columns = fields;
        const seen = new Set<string>();
        for (const name of columns.map(trimName)) {
          if (seen.has(name)) {
            error = `Column "${name}" appears twice in the header.`;
            parser.abort();
            return;
          }
          seen.add(name);
        }
        return;
      }
      if (fields.length !== columns.length) {
        const n = fields.length;
        error = `Line ${String(line)} has ${String(n)} ${n === 1 ? "field" : "fields"}; the header has ${String(columns.length)}.`;
        parser.abort();
        return;
      }
      const row: Record<string, string> = {};
      columns.forEach((name, i) => {
        row[name] = fields[i];
      });
      rows.push(row);
    },
  });
  if (error) return { ok: false, error };
  if (!columns) return { ok: false, error: "The CSV data has no header row." };
  return { ok: true, data: { columns, rows } };
}
