// A barcode the printer cannot encode, in Chromium against `tarvik-print serve`: the
// inspector and the canvas say why, the print dialog warns before printing, and the
// label still reaches a loopback capture printer.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { artifactsDir } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { canvasPixels } from "./support/canvasPointer.mjs";

const WARNING = [146, 64, 14]; // the canvas's warning text, "#92400e"
const MESSAGE = "Barcode 3 (EAN-13) needs 12 or 13 digits; the printer will skip it";

const field = (page, label) => page.locator(".inspector").getByLabel(label, { exact: true });

// Share of the pixels in a rectangle of the page (page px) drawn in the warning text's colour.
async function warningShare(page, rect) {
  const data = await canvasPixels(page, rect);
  const colour = WARNING;
  let hits = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (Math.abs(data[i] - colour[0]) < 24 && Math.abs(data[i + 1] - colour[1]) < 24 && Math.abs(data[i + 2] - colour[2]) < 24) hits++;
  }
  return hits / (data.length / 4);
}

// Lets the layers draw what the last change asked for.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));

describe("a barcode the printer would skip", () => {
  let studio;
  let printer;

  before(async () => {
    studio = await openStudio();
    printer = await startCapturePrinter();
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
  });

  test("is marked in the designer, warned of in the print dialog, and the label prints all the same", async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await context.addInitScript((d) => localStorage.setItem("tarvik_printer_last_device", d), JSON.stringify(tcpDevice(printer.port)));
    const page = await context.newPage();
    try {
      await page.goto(new URL("/designer", studio.server.url).href);
      await page.locator(".label-page canvas").first().waitFor();

      // Three barcodes one under another on the 58 × 40 label, 48 × 10 mm each.
      for (const y of ["2", "14", "26"]) {
        await page.getByTitle("Add Barcode", { exact: true }).click();
        await field(page, "Y (mm)").fill(y);
        await field(page, "Height (mm)").fill("10");
      }
      await field(page, "Symbology").selectOption("EAN13");
      await field(page, "Barcode Value").fill("12345");
      await page.locator(".inspector").getByText(MESSAGE, { exact: true }).waitFor();
      await frames(page);

      // 4 px per mm at 100 %: the third barcode is at (4, 26), the first at (4, 2).
      await page.getByLabel("Label page").screenshot({ path: path.join(artifactsDir, "barcode-warning-canvas.png") });
      const third = { x: 16, y: 104, w: 192, h: 40 };
      const first = { x: 16, y: 8, w: 192, h: 40 };
      const share = await warningShare(page, third);
      assert.ok(share > 0.01, `the third barcode is marked on the canvas (${share})`);
      assert.equal(await warningShare(page, first), 0, "the first is not");

      await page.getByRole("button", { name: "Print Label (3)" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      const warnings = dialog.getByRole("region", { name: "Print warnings" });
      await warnings.getByText(MESSAGE, { exact: true }).waitFor();
      assert.equal(await warnings.getByRole("listitem").count(), 1);
      await page.screenshot({ path: path.join(artifactsDir, "barcode-warning-print-dialog.png") });

      const before = printedJobs(printer).length;
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)", { exact: true }).waitFor();
      const job = (await nextJob(printer, before)).toString("latin1");
      const barcodes = job.split("\r\n").filter((line) => line.startsWith("BARCODE "));
      assert.equal(barcodes.length, 3, job);
      // In its 48 x 10 mm frame: the line takes 22 of the 80 dots, centred; the bars keep 2 and 4 dots, as nothing encodes.
      assert.match(barcodes[2], /^BARCODE 32,208,"EAN13",58,2,0,2,4,"12345"$/);

      // Mended, the mark and the warning go.
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "hidden" });
      await field(page, "Barcode Value").fill("590123412345");
      await page.locator(".inspector").getByText(MESSAGE).waitFor({ state: "detached" });
      await frames(page);
      assert.equal(await warningShare(page, third), 0, "no mark once the content encodes");
      await page.getByRole("button", { name: "Print Label (3)" }).click();
      await dialog.getByRole("button", { name: "Print Now" }).waitFor();
      assert.equal(await dialog.getByRole("region", { name: "Print warnings" }).count(), 0);
    } finally {
      await context.close();
    }
  });
});
