// The 4" x 6" waybill printed as ZPL at 8 dots per mm, checked by a ZPL renderer that
// shares no code with ours (zpl-renderer-js, see support/independentZpl.mjs): the job's
// bytes, captured on a loopback printer, are drawn by it and by our virtual printer; the
// tracking barcode and the QR code must read back from its picture with what the label
// holds, where ours draws them, and the two pictures' ink must agree.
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

const run = promisify(execFile);
const DOTS_PER_MM = 8;

describe("a ZPL waybill drawn by an independent renderer", () => {
  let dir;
  let waybill;
  let job;
  let independentFile;
  let oursFile;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-zpl-independent-"));
    waybill = (await loadCatalogue()).find((template) => template.id === "shipping-4x6");
    const labelFile = path.join(dir, "waybill.json");
    await fs.writeFile(labelFile, JSON.stringify({ name: waybill.name, size: waybill.size, elements: waybill.elements }));

    const printer = await startCapturePrinter();
    try {
      await run(tarvikPrint, ["print", labelFile, "--tcp", `127.0.0.1:${printer.port}`, "--language", "zpl", "--dpi", "203", "--quiet"]);
      [job] = await waitForPrintedJobs(printer, 1);
    } finally {
      await printer.close();
    }

    independentFile = path.join(dir, "independent.png");
    await fs.writeFile(
      independentFile,
      await renderIndependently(job, { widthMm: waybill.size.width, heightMm: waybill.size.height, dotsPerMm: DOTS_PER_MM }),
    );
    oursFile = path.join(dir, "ours.png");
    const out = path.join(dir, "virtual");
    await fs.mkdir(out);
    await fs.writeFile(oursFile, await virtualPrinterImage(job, out, ["--language", "zpl", "--dpi", "203"]));
  });

  after(async () => {
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("the job is one ZPL format for the label", () => {
    const text = job.toString("utf8");
    assert.match(text, /^\^XA/);
    assert.match(text, /\^XZ\s*$/);
    assert.match(text, /\^CI28/);
    assert.match(text, new RegExp(`\\^PW${Math.round(waybill.size.width * DOTS_PER_MM)}\\b`));
  });

  test("the tracking barcode and the QR code read back from the independent picture, where ours draws them", async () => {
    const tracking = waybill.elements.find((e) => e.id === "tracking").content;
    const link = waybill.elements.find((e) => e.id === "track-qr").content;

    const zbar = await zbarSymbols(independentFile);
    assert.deepEqual(
      zbar.map((s) => `${s.type}:${s.text}`).sort(),
      [`CODE-128:${tracking}`, `QR-Code:${link}`].sort(),
    );

    // ZXing reads one symbology per run: it can stop on an assertion when it is asked for several at once.
    for (const [format, content] of [["Code128", tracking], ["QRCode", link]]) {
      const [independent] = await zxingSymbols(independentFile, format);
      const [ours] = await zxingSymbols(oursFile, format);
      assert.equal(independent?.text, content, `${format} in the independent picture`);
      assert.equal(ours?.text, content, `${format} in ours`);
      // Within two dots: the printer may round a module's edge either way.
      const a = cornerBox(independent.corners), b = cornerBox(ours.corners);
      for (const side of ["left", "top", "right", "bottom"]) {
        assert.ok(Math.abs(a[side] - b[side]) <= 2, `${format} ${side}: independent ${a[side]}, ours ${b[side]}`);
      }
    }
  });

  // Differences the renderers are allowed: see the report of the check in the README.
  test("the two pictures' ink agrees", async () => {
    const independent = pngInk(await fs.readFile(independentFile));
    const ours = pngInk(await fs.readFile(oursFile));
    const width = Math.min(independent.width, ours.width), height = Math.min(independent.height, ours.height);
    const agreement = inkAgreement(cropInk(independent, width, height), cropInk(ours, width, height), width, height);
    console.log(
      `ink agreement over ${width} x ${height} dots: F1 ${agreement.f1.toFixed(3)} ` +
        `(precision ${agreement.precision.toFixed(3)}, recall ${agreement.recall.toFixed(3)}; ` +
        `${agreement.drawnInk} and ${agreement.printedInk} black dots)`,
    );
    assert.ok(agreement.f1 >= 0.95, `F1 ${agreement.f1}`);
  });
});
