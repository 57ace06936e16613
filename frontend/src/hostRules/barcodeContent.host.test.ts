// The designer judges barcode content as you type, in both modes; the host judges it again
// when it prints. Both must judge alike: for one table of barcodes, the error the page
// shows is the text `print_document` refuses the label with, and the barcodes the page
// says the printer skips are the ones `render_elements` draws nothing for.
import { describe, expect, it } from "vitest";
import { hostBuilt, invokeHost, printedJob } from "../test/host";
import { contentError, contentProblem, symbologyOf } from "./barcodeContent";

const CASES: [barcodeType: string, content: string][] = [
  // the names a barcodeType may take, each with content only its symbology refuses or checks
  ["CODE128", "Grüße 東京"],
  ["128", "4006381333932"],
  ["code39", "HELLO world ~!"],
  ["39", "Müller"],
  ["EAN13", "4006381333931"],
  ["ean13", "4006381333932"],
  ["EAN13", "400638133393"],
  ["EAN13", "12345"],
  ["EAN13", "59012341234A"],
  ["EAN13", " 590123412345"],
  ["EAN13", "５９０１２３４１２３４５"],
  ["EAN8", "96385074"],
  ["ean8", "96385070"],
  ["EAN8", "963850745"],
  ["UPC-A", "036000291459"],
  ["UPCA", "03600029145"],
  ["upca", "036000-29145"],
  ["ITF", "15400141288761"],
  ["ITF25", "123"],
  ["itf", "12A4"],
  ["ITF14", "15400141288761"],
  ["ITF14", "1540014128876"],
  ["itf14", "154001412887"],
  ["CODABAR", "A40156B"],
  ["codabar", "a40156d"],
  ["Codabar", "1-2$3:4/5.6+7"],
  ["CODABAR", "A40156"],
  ["CODABAR", "E40156E"],
  ["CODABAR", "401 56"],
  ["DATAMATRIX", "any text 123"],
  ["PDF417", "any text 123"],
  ["AZTEC", "any text 123"],
  // anything unknown is Code 128
  ["EAN-13", "12345"],
  ["QR", "12345"],
  ["", "12345"],
  // nothing to encode
  ["CODE128", ""],
  ["EAN13", ""],
  ["CODABAR", ""],
  // GS1 element strings
  ["GS1-128", "(01)09501101530003(17)270101(10)AB-123"],
  ["gs1-128", "(00)106141411234567898"],
  ["GS1-128", "(01)0950110153000A"],
  ["GS1-128", "(10)ABCDEFGHIJ0123456789X"],
  ["GS1-128", "(10)Łódź"],
  ["GS1-128", "(01)09501101530003(21)"],
  ["GS1-128", "(17)271301"],
  ["GS1-128", "(11)280229"],
  ["GS1-128", "(7003)2701001530"],
  ["GS1-128", "(8008)27010124"],
  ["GS1-128", "(3106)000185"],
  ["GS1-128", "(253)0614141000417X"],
  ["GS1-128", "(421)528AB123"],
  ["GS1-128", "(1)1"],
  ["GS1-128", "0109501101530003"],
  ["GS1-128", "(01)09501101530003(17"],
  ["GS1-DATAMATRIX", "(01)09501101530004"],
  ["GS1-DataMatrix", "(01)09501101530003(17)270101(10)AB-123"],
];

// Where the page's copy and the host are known to part: the printer gets the content without
// its control characters (so the tab goes and the rest encodes), and a Codabar needs
// something between its start and stop letters. The page warns of the first and not of the
// second; the host prints the first and skips the second.
const KNOWN_TO_DIFFER: [barcodeType: string, content: string][] = [
  ["CODE39", "tab\there"],
  ["CODABAR", "AB"],
];

const barcode = (i: number, [barcodeType, content]: [string, string]) => ({
  id: `b${String(i)}`,
  type: "barcode",
  x: 2,
  y: 2,
  width: 50,
  height: 30,
  barcodeType,
  content,
});

const document = (elements: unknown[]) => ({ size: { name: "t", width: 80, height: 60 }, elements });

describe.skipIf(!hostBuilt)("barcode content is judged as the host judges it", () => {
  it("the errors are the texts the host refuses to print with", async () => {
    const ours: (string | null)[] = [];
    const host: (string | null)[] = [];
    for (const [i, c] of CASES.entries()) {
      ours.push(contentError(symbologyOf(c[0]), c[1]));
      const printed = await printedJob("print_document", { document: document([barcode(i, c)]) });
      host.push(printed.ok ? null : printed.error);
    }
    expect(ours).toEqual(host);
    expect(ours.filter((e) => e !== null).length).toBeGreaterThan(10);
  });

  async function skipped(cases: [string, string][]) {
    const answer = await invokeHost<{ elements: { width: number }[] }>("render_elements", {
      document: document(cases.map((c, i) => barcode(i, c))),
    });
    if (!answer.ok) throw new Error(answer.error);
    return cases
      .map(([type, content], i) => {
        const symbology = symbologyOf(type);
        // A wrong symbol is refused before any printer sees it: what it would skip does not count.
        if (content !== "" && contentError(symbology, content) !== null) return null;
        return { type, content, ours: contentProblem(symbology, content) !== null, host: answer.value.elements[i].width === 0 };
      })
      .filter((j) => j !== null);
  }

  it("the barcodes the printer skips are the ones the host draws nothing for", async () => {
    const judged = await skipped(CASES);
    expect(judged.filter((j) => j.ours !== j.host)).toEqual([]);
    expect(judged.filter((j) => j.host).length).toBeGreaterThan(10);
    expect(judged.filter((j) => !j.host).length).toBeGreaterThan(10);
  });

  it.fails("the known differences, until the copy follows the host", async () => {
    expect((await skipped(KNOWN_TO_DIFFER)).filter((j) => j.ours !== j.host)).toEqual([]);
  });
});
