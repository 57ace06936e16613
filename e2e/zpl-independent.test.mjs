// The 4" x 6" waybill printed as ZPL at 8 dots per mm, checked by a ZPL renderer that
// shares no code with ours (zpl-renderer-js, see support/independentZpl.mjs): the job's
// bytes, captured on a loopback printer, are drawn by it and by our virtual printer; the
// tracking barcode and the QR code must read back from its picture with what the label
// holds, where ours draws them, and the two pictures' ink must agree. The same for the
// waybill with non-ASCII address lines and a logo, which go out as graphic fields.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { startCapturePrinter, waitForPrintedJobs } from "./support/capture.mjs";
import { renderIndependently } from "./support/independentZpl.mjs";
import { inkAgreement } from "./support/inkAgreement.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { cropInk, pngInk } from "./support/pngInk.mjs";
import { cornerBox, zbarSymbols, zxingSymbols } from "./support/symbolReaders.mjs";
import { loadCatalogue } from "./support/templates.mjs";
import { virtualPrinterImage } from "./support/virtualPrinterImage.mjs";
import { graphicFields } from "./support/zplGraphics.mjs";

const run = promisify(execFile);
const DOTS_PER_MM = 8;

// A 24-bit BMP of w x h px: rings over a row of bars, the kind of logo a shipper prints.
function logoBmp(w, h) {
  const row = (w * 3 + 3) & ~3;
  const file = Buffer.alloc(54 + row * h, 0);
  file.write("BM", 0, "latin1");
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(w, 18);
  file.writeInt32LE(h, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(row * h, 34);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const dx = (x % (h / 2)) - h / 4, dy = y - h / 3;
      const d = dx * dx + dy * dy;
      const ring = y < (h * 2) / 3 && d < (h / 4.4) ** 2 && d > (h / 7) ** 2;
      const bar = y >= (h * 3) / 4 && y < (h * 11) / 12 && x % 12 < 8;
      file.fill(ring || bar ? 20 : 255, 54 + (h - 1 - y) * row + x * 3, 54 + (h - 1 - y) * row + x * 3 + 3);
    }
  }
  return file;
}

// The waybill with its recipient in four scripts and a 36 x 18 mm logo where the service lines were.
function internationalWaybill(waybill) {
  const elements = waybill.elements
    .filter((e) => !["service", "carrier", "route", "pkg"].includes(e.id))
    .map((e) => (e.id === "to-addr" ? { ...e, content: "Łódź, ul. Piotrkowska 104\nΑθήνα, Ελλάδα 105 57\nМосква, Тверская 7\nČáslav, Žižkovo nám. 1" } : e));
  const logo = `data:image/bmp;base64,${logoBmp(288, 144).toString("base64")}`;
  elements.push({ id: "logo", type: "image", x: 36, y: 66, rotation: 0, width: 36, height: 18, data: logo, dither: "threshold", threshold: 128 });
  return { ...waybill, name: `${waybill.name} (international)`, elements };
}

// The job sent to a loopback printer by `tarvik-print print`, drawn by both renderers.
async function printAndDraw(label, dir) {
  const labelFile = path.join(dir, "label.json");
  await fs.writeFile(labelFile, JSON.stringify({ name: label.name, size: label.size, elements: label.elements }));
  const printer = await startCapturePrinter();
  let job;
  try {
    await run(tarvikPrint, ["print", labelFile, "--tcp", `127.0.0.1:${printer.port}`, "--language", "zpl", "--dpi", "203", "--quiet"]);
    [job] = await waitForPrintedJobs(printer, 1);
  } finally {
    await printer.close();
  }
  const independent = path.join(dir, "independent.png");
  const size = { widthMm: label.size.width, heightMm: label.size.height, dotsPerMm: DOTS_PER_MM };
  await fs.writeFile(independent, await renderIndependently(job, size));
  const ours = path.join(dir, "ours.png");
  const out = path.join(dir, "virtual");
  await fs.mkdir(out);
  await fs.writeFile(ours, await virtualPrinterImage(job, out, ["--language", "zpl", "--dpi", "203"]));
  return { job, independent, ours };
}

function agreement(independentPng, oursPng) {
  const a = pngInk(independentPng), b = pngInk(oursPng);
  const width = Math.min(a.width, b.width), height = Math.min(a.height, b.height);
  return { width, height, ...inkAgreement(cropInk(a, width, height), cropInk(b, width, height), width, height) };
}

const waybill = (await loadCatalogue()).find((template) => template.id === "shipping-4x6");
const tracking = waybill.elements.find((e) => e.id === "tracking");
const qr = waybill.elements.find((e) => e.id === "track-qr");

// Where the symbols must be alike. A QR code in automatic mode may be encoded in other
// segments by another encoder, and so be a version larger: its corner must be the same and
// it must stay in its frame; a barcode's bars are the same, so all its sides are.
const symbols = [
  { format: "Code128", element: tracking, sides: ["left", "top", "right", "bottom"] },
  { format: "QRCode", element: qr, sides: ["left", "top"] },
];

// An element's frame in dots; a QR code's is its size a side.
const frameDots = ({ x, y, width, height, size }) => ({
  left: Math.round(x * DOTS_PER_MM),
  top: Math.round(y * DOTS_PER_MM),
  right: Math.round((x + (width ?? size)) * DOTS_PER_MM),
  bottom: Math.round((y + (height ?? size)) * DOTS_PER_MM),
});

describe("ZPL waybills drawn by an independent renderer", () => {
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-zpl-independent-"));
  });

  after(async () => {
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  // The least number of graphic fields: the logo, at least, is one.
  for (const [name, label, minimumF1, leastGraphics] of [
    ["the waybill", waybill, 0.95, 0],
    ["the waybill with four scripts and a logo", internationalWaybill(waybill), 0.95, 1],
  ]) {
    describe(name, () => {
      let drawn;

      before(async () => {
        const here = await fs.mkdtemp(path.join(dir, "label-"));
        drawn = await printAndDraw(label, here);
      });

      test("is one ZPL format of the label's width and length", () => {
        const text = drawn.job.toString("utf8");
        assert.match(text, /^\^XA/);
        assert.match(text, /\^XZ\s*$/);
        assert.match(text, /\^CI28/);
        assert.match(text, new RegExp(`\\^PW${Math.round(label.size.width * DOTS_PER_MM)}\\b`));
        assert.match(text, new RegExp(`\\^LL${Math.round(label.size.height * DOTS_PER_MM)}\\b`));
      });

      test("its barcode and QR code read back from the independent picture, where ours draws them", async () => {
        const zbar = await zbarSymbols(drawn.independent);
        assert.deepEqual(zbar.map((s) => `${s.type}:${s.text}`).sort(), [`CODE-128:${tracking.content}`, `QR-Code:${qr.content}`].sort());

        // One symbology per run: ZXingReader can stop on an assertion when asked for several at once.
        for (const { format, element, sides } of symbols) {
          const [independent] = await zxingSymbols(drawn.independent, format);
          const [ours] = await zxingSymbols(drawn.ours, format);
          assert.equal(independent?.text, element.content, `${format} in the independent picture`);
          assert.equal(ours?.text, element.content, `${format} in ours`);
          // Within two dots: a module's edge may round either way.
          const a = cornerBox(independent.corners), b = cornerBox(ours.corners);
          for (const side of sides) {
            assert.ok(Math.abs(a[side] - b[side]) <= 2, `${format} ${side}: independent ${a[side]}, ours ${b[side]}`);
          }
          const frame = frameDots(element);
          assert.ok(
            a.left >= frame.left - 2 && a.top >= frame.top - 2 && a.right <= frame.right + 2 && a.bottom <= frame.bottom + 2,
            `${format} in the independent picture ${JSON.stringify(a)} outside its frame ${JSON.stringify(frame)}`,
          );
        }
      });

      test("its graphic fields hold the bytes they declare", () => {
        const fields = graphicFields(drawn.job);
        assert.ok(fields.length >= leastGraphics, `${fields.length} graphic fields`);
        for (const field of fields) {
          const [total, fieldBytes, perRow] = field.declared;
          assert.equal(fieldBytes, total, `field at byte ${field.at}`);
          assert.equal(total % perRow, 0, `field at byte ${field.at}: ${total} bytes in rows of ${perRow}`);
          assert.equal(field.bytes.length, total, `field at byte ${field.at} (${field.encoding})`);
        }
      });

      test("its ink agrees in both pictures", async () => {
        const figures = agreement(await fs.readFile(drawn.independent), await fs.readFile(drawn.ours));
        console.log(
          `${name}: ink agreement over ${figures.width} x ${figures.height} dots: F1 ${figures.f1.toFixed(3)} ` +
            `(independent's ink near ours ${figures.precision.toFixed(3)}, ours near the independent's ${figures.recall.toFixed(3)}; ` +
            `${figures.drawnInk} and ${figures.printedInk} black dots)`,
        );
        assert.ok(figures.f1 >= minimumF1, `F1 ${figures.f1.toFixed(3)} under ${minimumF1}`);
      });
    });
  }
});
