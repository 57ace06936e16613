// Text in any script printed from the designer, in Chromium against `tarvik-print serve`
// with a loopback TCP capture printer: lines outside printable ASCII reach the printer as
// BITMAP lines, and no byte above 0x7F travels outside their data.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { readStored } from "./support/storedData.mjs";
import { openStudio } from "./support/studio.mjs";
import { jobLines } from "./support/tsplJob.mjs";

const run = promisify(execFile);

const text = (id, x, y, content, fontSize) => ({ id, type: "text", x, y, rotation: 0, content, fontSize, bold: false, width: 80, height: 8 });
const LABEL = {
  name: "Scripts",
  size: { name: "100 x 60", width: 100, height: 60 },
  elements: [
    text("a", 4, 3, "Grüße aus Łódź", "4"),
    text("b", 4, 13, "Привет", "4"),
    text("c", 4, 23, "東京", "4"),
    text("d", 4, 33, "Straße 5 – Москва 東京", "3"),
    text("e", 4, 40, "Plain ASCII", "3"),
    { id: "f", type: "barcode", x: 4, y: 46, rotation: 0, content: "12345678", barcodeType: "ITF", width: 40, height: 8, showText: true },
  ],
};

describe("text in any script from the designer", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-scripts-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("prints as BITMAP lines with no byte above 0x7F outside them, as invoke prints it", async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await context.addInitScript((d) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("tarvik_printer_last_device", d);
        sessionStorage.setItem("seeded", "1");
      }
    }, JSON.stringify(tcpDevice(printer.port)));
    const page = await context.newPage();
    try {
      await page.goto(new URL("/designer", studio.server.url).href);
      const file = path.join(dir, "scripts.json");
      await fs.writeFile(file, JSON.stringify(LABEL, null, 2));
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await chooser.setFiles(file);
      await page.getByText('Imported "Scripts"!').waitFor();
      await page.getByRole("button", { name: "Print Label (6)" }).click();

      const before = printedJobs(printer).length;
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)").waitFor().catch(async (e) => {
        throw new Error(`${e.message}\n${await dialog.innerText()}`);
      });
      const job = await nextJob(printer, before);

      const lines = jobLines(job);
      const bitmaps = lines.filter((l) => l.bitmap);
      assert.equal(bitmaps.length, 4, lines.map((l) => l.text).join("\n"));
      for (const line of bitmaps) assert.equal(line.bitmap[5], "1", "drawn over, not erasing");
      assert.ok(lines.some((l) => l.text === 'TEXT 32,320,"3",0,1,1,"Plain ASCII"'), "ASCII keeps its TEXT line");
      assert.ok(lines.some((l) => l.text.startsWith('BARCODE 32,368,"25",')), "interleaved 2 of 5 is named 25");
      for (const line of lines.filter((l) => !l.bitmap)) {
        assert.ok(line.bytes.every((b) => b <= 0x7f), `only ASCII outside BITMAP data: ${line.text}`);
      }

      // The document as the designer sent it (the import snapped it to the grid).
      const [entry] = JSON.parse((await readStored(page, "tarvik_print_job_history")) ?? "[]");
      const target = { type: "tcp", ip: "127.0.0.1", port: printer.port };
      const options = { copies: 1, density: 10, speed: 4 };
      const beforeInvoke = printedJobs(printer).length;
      await run(tarvikPrint, ["invoke", "print_document", JSON.stringify({ target, document: entry.document, options })]);
      const invoked = await nextJob(printer, beforeInvoke);
      assert.ok(invoked.equals(job), "the designer's job equals the one invoke printed");
    } finally {
      await context.close();
    }
  });
});
