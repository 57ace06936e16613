// A chosen data file is read by the host, the same reader as `tarvik-print print --data`,
// so the dialog and the command line agree on every cell of a CSV file or spreadsheet
// (.xlsx, .ods). A browser preview without the host reads CSV files with its own copy of
// the reader, and no spreadsheets.

import { errorText } from "../../../bridge/invoke";
import type { SheetRead } from "../../../bridge/types";
import { type CsvData, readCsvBytes } from "../../../hostRules/csv";
import { usePrinterStore } from "../../../stores/printerStore";

export type DataFileResult = { ok: true; data: CsvData; read: SheetRead } | { ok: false; error: string };

export const PREVIEW_SHEETS_TEXT = "Spreadsheets are read by the studio itself; in this browser preview, choose a CSV file.";

export function isSpreadsheet(name: string, bytes: ArrayBuffer): boolean {
  const head = new Uint8Array(bytes, 0, Math.min(4, bytes.byteLength));
  return /\.(xlsx|ods)$/i.test(name) || (head[0] === 0x50 && head[1] === 0x4b && head[2] === 3 && head[3] === 4);
}

function base64(bytes: ArrayBuffer): string {
  const view = new Uint8Array(bytes);
  let out = "";
  for (let i = 0; i < view.length; i += 0x8000) out += String.fromCharCode(...view.subarray(i, i + 0x8000));
  return btoa(out);
}

function readInPreview(name: string, bytes: ArrayBuffer): DataFileResult {
  if (isSpreadsheet(name, bytes)) return { ok: false, error: PREVIEW_SHEETS_TEXT };
  const read = readCsvBytes(bytes);
  if (!read.ok) return { ok: false, error: `${name}: ${read.error}` };
  const { columns, rows } = read.data;
  return { ok: true, data: read.data, read: { kind: "csv", encoding: read.encoding ?? null, sheets: [], sheet: null, columns, rows } };
}

/** The file's columns and rows; `sheet` chooses a spreadsheet's sheet (the first when absent). */
export async function readDataFile(name: string, bytes: ArrayBuffer, sheet?: string): Promise<DataFileResult> {
  try {
    const read = await usePrinterStore.getState().readDataFile(name, base64(bytes), sheet);
    if (!read) return readInPreview(name, bytes);
    return { ok: true, data: { columns: read.columns, rows: read.rows }, read };
  } catch (error) {
    return { ok: false, error: errorText(error) };
  }
}
