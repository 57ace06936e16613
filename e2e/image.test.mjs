// A picture on a label, in Chromium against `tarvik-print serve` with a loopback TCP capture
// printer: added from a file through "Add Image", moved and resized with the mouse, printed
// as one BITMAP of the element's size in dots; exported, imported and printed again to the
// same bytes; the printed dots read back by zbar as the QR code the picture holds. A label
// whose picture cannot be read keeps the element, prints without it and says so.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { repoDir } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { PAGE_HELPERS, runWindow, startXvfb } from "./support/window.mjs";
import { at, canvasPixels, drag, zoomFactor } from "./support/canvasPointer.mjs";
import { jobLines } from "./support/tsplJob.mjs";

const run = promisify(execFile);
// The front end's own QR and PNG packages make the test's picture and read the dots back.
const frontRequire = createRequire(path.join(repoDir, "frontend", "package.json"));
const QRCode = frontRequire("qrcode");
const { PNG } = frontRequire("pngjs");

const QR_TEXT = "TARVIK-IMAGE-E2E-20";
const dots = (mm) => Math.sign(mm) * Math.round(Math.abs(mm * 8));

// A BITMAP's dots as a PNG (a 0 bit is a dot), with a white border, for zbar.
function bitmapPng(bytesPerRow, rows, data, border = 24) {
  const width = bytesPerRow * 8 + 2 * border;
  const height = rows + 2 * border;
  const png = new PNG({ width, height });
  png.data.fill(255);
  for (let y = 0; y < rows; y++) {
    for (let x = 0; x < bytesPerRow * 8; x++) {
      const dot = ((data[y * bytesPerRow + (x >> 3)] >> (7 - (x & 7))) & 1) === 0;
      if (!dot) continue;
      const k = ((y + border) * width + x + border) * 4;
      png.data[k] = png.data[k + 1] = png.data[k + 2] = 0;
    }
  }
  return PNG.sync.write(png);
}

async function zbar(file) {
  const { stdout } = await run("zbarimg", ["--quiet", "--raw", file]);
  return stdout.trim();
}

const field = (page, label) => page.locator(".inspector").getByLabel(label, { exact: true });

async function numberIn(page, label) {
  return Number(await field(page, label).inputValue());
}

// Dark pixels of the canvas layers within a rectangle of label millimetres.
async function darkOnCanvas(page, xMm, yMm, wMm, hMm) {
  const p = 4 * (await zoomFactor(page));
  const data = await canvasPixels(page, { x: xMm * p, y: yMm * p, w: wMm * p, h: hMm * p });
  let dark = 0;
  for (let k = 0; k < data.length; k += 4) if (data[k] < 60 && data[k + 1] < 60 && data[k + 2] < 60) dark++;
  return dark;
}

describe("image element from the designer", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-image-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  async function designerWithPrinter() {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 }, acceptDownloads: true });
    await context.addInitScript((d) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("tarvik_printer_last_device", d);
        sessionStorage.setItem("seeded", "1");
      }
    }, JSON.stringify(tcpDevice(printer.port)));
    const page = await context.newPage();
    await page.goto(new URL("/designer", studio.server.url).href);
    await page.locator(".label-page canvas").first().waitFor();
    return { context, page };
  }

  async function printOnce(page, count) {
    const before = printedJobs(printer).length;
    await page.getByRole("button", { name: `Print Label (${count})` }).click();
    const dialog = page.getByRole("dialog", { name: "Print Label" });
    await dialog.getByRole("button", { name: "Print Now" }).click();
    await dialog.getByText("Label printed successfully! (1 copies)").waitFor().catch(async (e) => {
      throw new Error(`${e.message}\n${await dialog.innerText()}`);
    });
    const job = await nextJob(printer, before);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "hidden" });
    return job;
  }

  test("added from a file, moved, resized with Shift, printed as one BITMAP that reads back; export and import print the same bytes", async () => {
    const png = path.join(dir, "qr.png");
    // 25 modules and a 2-module margin at 8 px a module: 232 x 232 px.
    await fs.writeFile(png, await QRCode.toBuffer(QR_TEXT, { type: "png", errorCorrectionLevel: "M", margin: 2, scale: 8 }));

    const { context, page } = await designerWithPrinter();
    try {
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.getByTitle("Add Image").click()]);
      await chooser.setFiles(png);
      await page.locator(".inspector").getByText("Image Settings").waitFor();
      // A square picture on the 58 x 40 label: 30 mm, at the 2 mm margin.
      assert.deepEqual([await numberIn(page, "X (mm)"), await numberIn(page, "Y (mm)")], [2, 2]);
      assert.deepEqual([await numberIn(page, "Width (mm)"), await numberIn(page, "Height (mm)")], [30, 30]);
      // The canvas shows the dots, not an empty frame.
      await page.waitForFunction(() => window.Konva?.stages[0]?.findOne(".preview-image") !== undefined);
      assert.ok((await darkOnCanvas(page, 2, 2, 30, 30)) > 1000, "the picture's dots are drawn");

      // Moved by 8 x 2 mm, with Alt: its centre would catch the label's centre guide 1 mm away.
      const p = 4 * (await zoomFactor(page));
      await page.keyboard.down("Alt");
      await drag(page, await at(page, 17, 17), 8 * p, 2 * p);
      await page.keyboard.up("Alt");
      assert.deepEqual([await numberIn(page, "X (mm)"), await numberIn(page, "Y (mm)")], [10, 4]);

      // Resized from the bottom-right handle with Shift: the picture stays square.
      await page.keyboard.down("Shift");
      await drag(page, await at(page, 40, 34), 4 * p, 2 * p);
      await page.keyboard.up("Shift");
      const width = await numberIn(page, "Width (mm)");
      const height = await numberIn(page, "Height (mm)");
      assert.ok(width > 31 && width < 36, `resized: ${width}`);
      assert.equal(height, width, "Shift keeps the ratio");

      const job = await printOnce(page, 1);
      const bitmaps = jobLines(job).filter((l) => l.bitmap);
      assert.equal(bitmaps.length, 1, jobLines(job).map((l) => l.text).join("\n"));
      const [, x, y, bytes, rows, mode] = bitmaps[0].bitmap.map(Number);
      assert.deepEqual([x, y, bytes, rows, mode], [dots(10), dots(4), Math.ceil(dots(width) / 8), dots(height), 1]);

      const readBack = path.join(dir, "printed.png");
      await fs.writeFile(readBack, bitmapPng(bytes, rows, bitmaps[0].data));
      assert.equal(await zbar(readBack), QR_TEXT);

      // Exported and imported again: the same job, byte for byte.
      const [download] = await Promise.all([
        page.waitForEvent("download"),
        page.getByRole("button", { name: "Export label as JSON file" }).click(),
      ]);
      const exported = path.join(dir, "exported.json");
      await download.saveAs(exported);
      const file = JSON.parse(await fs.readFile(exported, "utf8"));
      assert.equal(file.elements[0].type, "image");
      assert.match(file.elements[0].data, /^data:image\/png;base64,/);
      const [importer] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await importer.setFiles(exported);
      await page.getByText(/^Imported ".*"!$/).waitFor();
      const again = await printOnce(page, 1);
      assert.ok(again.equals(job), "the imported label prints the same bytes");
    } finally {
      await context.close();
    }
  });

  test("a picture that cannot be read is kept, drawn crossed, left out of the print and named in the print dialog", async () => {
    const label = {
      name: "Old logo",
      size: { name: "58 x 40", width: 58, height: 40 },
      elements: [
        { id: "t", type: "text", x: 4, y: 30, rotation: 0, content: "KEPT", fontSize: "3", bold: false, width: 30, height: 6 },
        { id: "i", type: "image", x: 4, y: 4, rotation: 0, width: 20, height: 20, data: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAA", dither: "threshold", threshold: 128, invert: false },
      ],
    };
    const file = path.join(dir, "old.json");
    await fs.writeFile(file, JSON.stringify(label));
    const { context, page } = await designerWithPrinter();
    try {
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await chooser.setFiles(file);
      await page.getByText('Imported "Old logo"!').waitFor();
      await page.waitForFunction(() => window.Konva?.stages[0]?.findOne(".image-unreadable") !== undefined);

      await page.getByRole("button", { name: "Print Label (2)" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByText(/^Image 1 cannot be read and will be left out: .+/).waitFor();
      const before = printedJobs(printer).length;
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)").waitFor();
      const job = await nextJob(printer, before);
      const lines = jobLines(job);
      assert.equal(lines.filter((l) => l.bitmap).length, 0, "nothing of the picture is sent");
      assert.ok(lines.some((l) => l.text.includes('"KEPT"')), "the rest of the label prints");
    } finally {
      await context.close();
    }
  });

  test("the real window (WebKitGTK) draws a picture's dots", async () => {
    const xvfb = await startXvfb();
    const home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-image-window-"));
    try {
      const run = await runWindow({
        display: xvfb.display,
        env: { XDG_DATA_HOME: path.join(home, "data"), XDG_CONFIG_HOME: path.join(home, "config") },
        script: `
          ${PAGE_HELPERS}
          await openDesigner();
          // A 64 x 64 picture, the left half black: chosen as the file chooser would hand it over.
          const source = document.createElement("canvas");
          source.width = 64; source.height = 64;
          const sctx = source.getContext("2d");
          sctx.fillStyle = "#fff"; sctx.fillRect(0, 0, 64, 64);
          sctx.fillStyle = "#000"; sctx.fillRect(0, 0, 32, 64);
          const blob = await new Promise((r) => source.toBlob(r, "image/png"));
          const input = document.querySelector('input[type="file"][accept^="image/png"]');
          const files = new DataTransfer();
          files.items.add(new File([blob], "half.png", { type: "image/png" }));
          input.files = files.files;
          input.dispatchEvent(new Event("change", { bubbles: true }));
          const stage = () => window.Konva.stages[0];
          await until(() => stage().findOne(".preview-image") || stage().findOne(".image-unreadable"), "picture drawn");
          await frame(); await frame();
          const unreadable = Boolean(stage().findOne(".image-unreadable"));
          // The picture lies at 2..32 mm both ways; 4 px a millimetre at 100%.
          const layers = [...document.querySelectorAll(".label-page canvas")];
          const ratio = layers[0].width / layers[0].clientWidth;
          const out = document.createElement("canvas");
          out.width = layers[0].width; out.height = layers[0].height;
          const ctx = out.getContext("2d");
          for (const l of layers) ctx.drawImage(l, 0, 0);
          const darkIn = (x, y, w, h) => {
            const d = ctx.getImageData(Math.round(x * ratio), Math.round(y * ratio), Math.round(w * ratio), Math.round(h * ratio)).data;
            let dark = 0;
            for (let i = 0; i < d.length; i += 4) if (d[i] < 60) dark++;
            return dark / (d.length / 4);
          };
          return { unreadable, left: darkIn(12, 12, 40, 100), right: darkIn(76, 12, 40, 100) };`,
      });
      assert.equal(run.failure, null, run.stdout + run.stderr);
      assert.equal(run.code, 0, run.stderr);
      const r = run.result;
      assert.equal(r.unreadable, false);
      assert.ok(r.left > 0.95, `the black half is drawn black (${r.left})`);
      assert.ok(r.right < 0.05, `the white half is drawn white (${r.right})`);
    } finally {
      await xvfb.stop();
      await fs.rm(home, { recursive: true, force: true });
    }
  });
});
