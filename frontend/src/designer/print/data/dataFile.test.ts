import { describe, expect, it } from "vitest";
import { fakeHost } from "../../../test/fakeHost";
import { PREVIEW_SHEETS_TEXT, readDataFile } from "./dataFile";

const bytes = (text: string) => new TextEncoder().encode(text).buffer as ArrayBuffer;
const ZIP = new Uint8Array([0x50, 0x4b, 3, 4, 0, 0]).buffer;

describe("readDataFile", () => {
  it("asks the host for every file, CSV or spreadsheet, and passes on its words", async () => {
    const read = { kind: "csv", encoding: "UTF-8", sheets: [], sheet: null, columns: ["A"], rows: [{ A: "1" }] };
    const host = fakeHost({
      read_data_file: (args) => {
        if (args.name === "bad.csv") throw "bad.csv: Line 3 has 1 field; the header has 2.";
        return read;
      },
    }).install();
    expect(await readDataFile("a.csv", bytes("A\n1\n"))).toEqual({ ok: true, data: { columns: ["A"], rows: [{ A: "1" }] }, read });
    expect(await readDataFile("book.xlsx", ZIP, "Sheet 2")).toMatchObject({ ok: true });
    expect(await readDataFile("bad.csv", bytes("A,B\n1,2\n3\n"))).toEqual({ ok: false, error: "bad.csv: Line 3 has 1 field; the header has 2." });
    expect(host.argsOf("read_data_file")).toEqual([
      { name: "a.csv", data: btoa("A\n1\n") },
      { name: "book.xlsx", data: btoa("PK\x03\x04\x00\x00"), sheet: "Sheet 2" },
      { name: "bad.csv", data: btoa("A,B\n1,2\n3\n") },
    ]);
  });

  it("in a browser preview reads CSV files itself and refuses spreadsheets", async () => {
    expect(await readDataFile("a.csv", bytes("A;B\n1;2\n"))).toEqual({
      ok: true,
      data: { columns: ["A", "B"], rows: [{ A: "1", B: "2" }] },
      read: { kind: "csv", encoding: "UTF-8", sheets: [], sheet: null, columns: ["A", "B"], rows: [{ A: "1", B: "2" }] },
    });
    expect(await readDataFile("bad.csv", bytes("A,B\n1,2\n3\n"))).toEqual({ ok: false, error: "bad.csv: Line 3 has 1 field; the header has 2." });
    expect(await readDataFile("book.ods", ZIP)).toEqual({ ok: false, error: PREVIEW_SHEETS_TEXT });
    expect(await readDataFile("book.csv", ZIP)).toEqual({ ok: false, error: PREVIEW_SHEETS_TEXT });
  });
});
