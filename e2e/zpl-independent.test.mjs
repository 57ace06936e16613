// The 4" x 6" waybill printed as ZPL at 8 dots per mm, checked by a ZPL renderer that
// shares no code with ours (zpl-renderer-js, see support/independentZpl.mjs): the job's
// bytes, captured on a loopback printer, are drawn by it and by our virtual printer; the
// tracking barcode and the QR code must read back from its picture with what the label
// holds, where ours draws them, and the two pictures' ink must agree. The same for the
// waybill with non-ASCII address lines and a logo, which go out as graphic fields, and for
// the waybill at 12 dots per mm.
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
const DPI = { 8: "203", 12: "300" };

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

// The waybill with its recipient in four scripts, a 36 x 18 mm logo where the service
// lines were, and ZPL's own ^ ~ _ in the symbols' data, which must reach them as data.
function internationalWaybill(waybill) {
  const contents = {
    "to-addr": "Łódź, ul. Piotrkowska 104\nΑθήνα, Ελλάδα 105 57\nМосква, Тверская 7\nČáslav, Žižkovo nám. 1",
    tracking: "1Z999^AA~1_0123",
    "track-qr": "https://tarvik.com/track/1Z999AA10123456784?via=^XZ~JR_5E",
  };
  const elements = waybill.elements
    .filter((e) => !["service", "carrier", "route", "pkg"].includes(e.id))
    .map((e) => (contents[e.id] ? { ...e, content: contents[e.id] } : e));
  const logo = `data:image/bmp;base64,${logoBmp(288, 144).toString("base64")}`;
  elements.push({ id: "logo", type: "image", x: 36, y: 66, rotation: 0, width: 36, height: 18, data: logo, dither: "threshold", threshold: 128 });
  return { ...waybill, name: `${waybill.name} (international)`, elements };
}

// The job sent to a loopback printer by `tarvik-print print`, drawn by both renderers.
async function printAndDraw(label, dotsPerMm, dir) {
  const labelFile = path.join(dir, "label.json");
  await fs.writeFile(labelFile, JSON.stringify({ name: label.name, size: label.size, elements: label.elements }));
  const printer = await startCapturePrinter();
  let job;
  try {
    await run(tarvikPrint, ["print", labelFile, "--tcp", `127.0.0.1:${printer.port}`, "--language", "zpl", "--dpi", DPI[dotsPerMm], "--quiet"]);
    [job] = await waitForPrintedJobs(printer, 1);
  } finally {
    await printer.close();
  }
  const independent = path.join(dir, "independent.png");
  const size = { widthMm: label.size.width, heightMm: label.size.height, dotsPerMm };
  await fs.writeFile(independent, await renderIndependently(job, size));
  const ours = path.join(dir, "ours.png");
  const out = path.join(dir, "virtual");
  await fs.mkdir(out);
  await fs.writeFile(ours, await virtualPrinterImage(job, out, ["--language", "zpl", "--dpi", DPI[dotsPerMm]]));
  return { job, independent, ours };
}

const waybill = (await loadCatalogue()).find((template) => template.id === "shipping-4x6");

// The frame an element stands in, in dots; a QR code's is its size a side.
const frameDots = ({ x, y, width, height, size }, dotsPerMm) => ({
  left: Math.round(x * dotsPerMm),
  top: Math.round(y * dotsPerMm),
  right: Math.round((x + (width ?? size)) * dotsPerMm),
  bottom: Math.round((y + (height ?? size)) * dotsPerMm),
});

// ZXing's box of a symbol in both pictures, each read with what the label holds.
async function symbolBoxes(drawn, format, content) {
  const [independent] = await zxingSymbols(drawn.independent, format);
  const [ours] = await zxingSymbols(drawn.ours, format);
  assert.equal(independent?.text, content, `${format} in the independent picture`);
  assert.equal(ours?.text, content, `${format} in ours`);
  return { independent: cornerBox(independent.corners), ours: cornerBox(ours.corners) };
}

// Within two dots: a module's edge may round either way.
function assertNear(a, b, sides, what) {
  for (const side of sides) assert.ok(Math.abs(a[side] - b[side]) <= 2, `${what} ${side}: independent ${a[side]}, ours ${b[side]}`);
}

// Both pictures' ink with an area left white in each.
function agreement(independentPng, oursPng, blank) {
  const pictures = [pngInk(independentPng), pngInk(oursPng)];
  const width = Math.min(...pictures.map((p) => p.width)), height = Math.min(...pictures.map((p) => p.height));
  const [a, b] = pictures.map((p) => {
    const ink = cropInk(p, width, height);
    if (blank) {
      for (let y = Math.max(0, blank.top); y < Math.min(height, blank.bottom); y++) {
        ink.fill(0, y * width + Math.max(0, blank.left), y * width + Math.min(width, blank.right));
      }
    }
    return ink;
  });
  return { width, height, ...inkAgreement(a, b, width, height) };
}

const figuresText = (f) =>
  `F1 ${f.f1.toFixed(4)} (independent's ink near ours ${f.precision.toFixed(4)}, ours near the independent's ` +
  `${f.recall.toFixed(4)}; ${f.drawnInk} and ${f.printedInk} black dots)`;

describe("ZPL waybills drawn by an independent renderer", () => {
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-zpl-independent-"));
  });

  after(async () => {
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  // The least number of graphic fields: the logo, at least, is one.
  for (const [name, label, dotsPerMm, minimumF1, leastGraphics] of [
    ["the waybill", waybill, 8, 0.9, 0],
    ["the waybill with four scripts and a logo", internationalWaybill(waybill), 8, 0.9, 1],
    ["the waybill at 300 dpi", waybill, 12, 0.9, 0],
  ]) {
    describe(name, () => {
      const tracking = label.elements.find((e) => e.id === "tracking");
      const qr = label.elements.find((e) => e.id === "track-qr");
      let drawn;

      before(async () => {
        const here = await fs.mkdtemp(path.join(dir, "label-"));
        drawn = await printAndDraw(label, dotsPerMm, here);
      });

      test("is one ZPL format of the label's width and length", () => {
        const text = drawn.job.toString("utf8");
        assert.match(text, /^\^XA/);
        assert.match(text, /\^XZ\s*$/);
        assert.match(text, /\^CI28/);
        assert.match(text, new RegExp(`\\^PW${Math.round(label.size.width * dotsPerMm)}\\b`));
        assert.match(text, new RegExp(`\\^LL${Math.round(label.size.height * dotsPerMm)}\\b`));
      });

      test("its barcode and QR code read back from the independent picture, where ours draws them", async () => {
        const zbar = await zbarSymbols(drawn.independent);
        assert.deepEqual(zbar.map((s) => `${s.type}:${s.text}`).sort(), [`CODE-128:${tracking.content}`, `QR-Code:${qr.content}`].sort());

        // The same bars: every side alike, and in the barcode's frame.
        const bars = await symbolBoxes(drawn, "Code128", tracking.content);
        assertNear(bars.independent, bars.ours, ["left", "top", "right", "bottom"], "Code 128");
        const frame = frameDots(tracking, dotsPerMm);
        assert.ok(bars.independent.left >= frame.left && bars.independent.right <= frame.right + 2, `Code 128 ${JSON.stringify(bars.independent)} in ${JSON.stringify(frame)}`);

        // The QR code at its frame's corner in both (Zebra's drop by the ^BY height under
        // ^FO, which both renderers draw, taken off by the writer) and at the same dots a module. In automatic mode the
        // independent encoder puts the whole link in byte segments, one version larger
        // than the mixed segments libqrencode (and zplr) choose: 33 modules, not 29, so
        // its far sides are not compared (see the README on what this check cannot tell).
        const square = await symbolBoxes(drawn, "QRCode", qr.content);
        assertNear(square.independent, square.ours, ["left", "top"], "QR code");
        const corner = frameDots(qr, dotsPerMm);
        assert.ok(
          Math.abs(square.independent.left - corner.left) <= 2 && Math.abs(square.independent.top - corner.top) <= 2,
          `QR code at ${square.independent.left},${square.independent.top}, its frame at ${corner.left},${corner.top}`,
        );
        const cell = Number(/\^BQN,2,(\d+)/.exec(drawn.job.toString("latin1"))[1]);
        for (const [who, box] of Object.entries(square)) {
          const modules = (box.right - box.left) / cell;
          assert.ok(Number.isInteger(modules) && (modules - 17) % 4 === 0, `${who}: ${box.right - box.left} dots is no QR version at ${cell} dots a module`);
        }
      });

      test("render_document draws the same dots as the virtual printer", async () => {
        // The arguments on standard input: the logo's data is too long for a command line.
        const invoked = run(tarvikPrint, ["invoke", "render_document", "-"], { maxBuffer: 64 * 1024 * 1024 });
        invoked.child.stdin.end(JSON.stringify({ document: { size: label.size, elements: label.elements }, printer: { language: "zpl", dotsPerMm } }));
        const { stdout } = await invoked;
        const answer = JSON.parse(stdout);
        assert.deepEqual(answer.diagnostics, []);
        const rendered = pngInk(Buffer.from(answer.png, "base64"));
        const printed = pngInk(await fs.readFile(drawn.ours));
        assert.deepEqual([rendered.width, rendered.height], [printed.width, printed.height]);
        assert.ok(Buffer.from(rendered.ink).equals(Buffer.from(printed.ink)), "render_document's dots differ from the printed job's");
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

      // Everything but the QR code is the same dots in both (text and pictures are graphic
      // fields, rules and frames ^GB): F1 over the rest of the label has only rounding to
      // allow for. The QR code's modules differ with its version and mask; over the whole
      // label it lowers F1 by about its share of the ink.
      test("its ink agrees in both pictures", async () => {
        const pngs = [await fs.readFile(drawn.independent), await fs.readFile(drawn.ours)];
        const whole = agreement(...pngs);
        const square = await symbolBoxes(drawn, "QRCode", qr.content);
        const qrArea = {
          left: Math.min(square.independent.left, square.ours.left) - 2,
          top: Math.min(square.independent.top, square.ours.top) - 2,
          right: Math.max(square.independent.right, square.ours.right) + 2,
          bottom: Math.max(square.independent.bottom, square.ours.bottom) + 2,
        };
        const rest = agreement(...pngs, qrArea);
        console.log(`${name}, ${whole.width} x ${whole.height} dots: whole label ${figuresText(whole)}; without the QR code ${figuresText(rest)}`);
        assert.ok(rest.f1 >= 0.995, `F1 without the QR code ${rest.f1.toFixed(4)}`);
        assert.ok(whole.f1 >= minimumF1, `F1 ${whole.f1.toFixed(4)}`);
      });
    });
  }
});
