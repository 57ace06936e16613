// A run of labels from a CSV file, printed from the print dialog's Data section in
// Chromium against `tarvik-print serve`, to a loopback capture printer: one
// connection carrying, byte for byte, the jobs `invoke print_document` sends for
// the rows one by one; one history entry that Reprint repeats exactly; and the
// same file through `tarvik-print print`.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { clearStored, readStored, seedStored } from "./support/storedData.mjs";

const run = promisify(execFile);

const ROWS = 1000;
const label = {
  name: "Bin label",
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements: [
    { id: "a", type: "text", x: 3, y: 3, rotation: 0, content: "{{Location}}", fontSize: "4", bold: true, width: 50, height: 8 },
    { id: "b", type: "text", x: 3, y: 14, rotation: 0, content: "Zone {{ Zone }} · #{{#}}", fontSize: "2", bold: false, width: 50, height: 4 },
    { id: "c", type: "barcode", x: 3, y: 20, rotation: 0, content: "{{Location}}", barcodeType: "CODE128", width: 50, height: 12, showText: true },
    { id: "d", type: "box", x: 1, y: 1, rotation: 0, width: 56, height: 38, thickness: 1 },
  ],
  exportedAt: "2026-12-15T08:30:00.000Z",
};

const location = (i) => `R-${String(i).padStart(4, "0")}`;
const zone = (i) => (i % 5 === 0 ? '"Dry; top"' : `Z${i % 7}`);
const zoneValue = (i) => (i % 5 === 0 ? "Dry; top" : `Z${i % 7}`);
const csv = `Location;Zone\n${Array.from({ length: ROWS }, (_, i) => `${location(i)};${zone(i)}`).join("\n")}\n`;

describe("a run of labels from a CSV file", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-batch-"));
    await fs.writeFile(path.join(dir, "bin-label.json"), JSON.stringify(label, null, 2));
    await fs.writeFile(path.join(dir, "bins.csv"), csv);
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("1 000 rows from the dialog arrive in one connection as the single jobs one after another; Reprint repeats them", async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", JSON.stringify(tcpDevice(printer.port)));
    const page = await context.newPage();
    try {
      await page.goto(new URL("/designer", studio.server.url).href);
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await chooser.setFiles(path.join(dir, "bin-label.json"));
      await page.getByRole("button", { name: "Print Label (4)" }).click();

      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByLabel("CSV file").setInputFiles(path.join(dir, "bins.csv"));
      await dialog.getByText(`${ROWS} rows`, { exact: true }).waitFor();
      await dialog.getByLabel("Serial start").fill("41");
      await dialog.getByLabel("Digits").fill("5");
      await dialog.getByRole("button", { name: "Next row" }).click();
      await dialog.getByTestId("data-preview-row").getByText(/^Row 2 of /).waitFor();

      // Counted in printed jobs: the start-up probe and status query may still arrive meanwhile.
      const before = printedJobs(printer).length;
      await dialog.getByRole("button", { name: `Print ${ROWS} labels` }).click();
      await dialog.getByText(`${ROWS} labels printed successfully!`).waitFor();
      const job = await nextJob(printer, before);
      assert.equal(printedJobs(printer).length, before + 1, "one connection for the whole run");

      const [entry] = JSON.parse((await readStored(page, "tarvik_print_job_history")) ?? "[]");
      assert.equal(entry.title, `${label.size.name} × ${ROWS} rows`);
      assert.equal(entry.batch.rows.length, ROWS);
      // The designer's own copy of the label (the import may have snapped positions).
      const document = entry.document;
      assert.deepEqual(document.elements.map((e) => e.content), label.elements.map((e) => e.content));

      // The first rows, as invoke print_document prints them one by one.
      const target = { type: "tcp", ip: "127.0.0.1", port: printer.port };
      const options = entry.batch.options;
      let expectedStart = Buffer.alloc(0);
      for (let i = 0; i < 3; i++) {
        const elements = structuredClone(document.elements);
        elements[0].content = location(i);
        elements[1].content = `Zone ${zoneValue(i)} · #${String(41 + i).padStart(5, "0")}`;
        elements[2].content = location(i);
        const n = printedJobs(printer).length;
        await run(tarvikPrint, ["invoke", "print_document", JSON.stringify({ target, document: { size: document.size, elements }, options })]);
        expectedStart = Buffer.concat([expectedStart, await nextJob(printer, n)]);
      }
      assert.ok(job.subarray(0, expectedStart.length).equals(expectedStart), "the run starts with the single jobs");
      assert.equal(job.toString("latin1").split("PRINT 1,1\r\n").length - 1, ROWS);

      // The command line prints the same label file and CSV file to the same bytes.
      await fs.writeFile(path.join(dir, "designed.json"), JSON.stringify({ name: "Bin label", ...document }));
      let n = printedJobs(printer).length;
      await run(tarvikPrint, [
        "print", path.join(dir, "designed.json"), "--data", path.join(dir, "bins.csv"), "--serial", "41,1,5",
        "--tcp", `127.0.0.1:${printer.port}`, "--copies", String(options.copies), "--density", String(options.density),
        "--speed", String(options.speed), "--paper", options.paperType,
      ]);
      assert.ok((await nextJob(printer, n)).equals(job), "tarvik-print print sends the same run");

      await dialog.waitFor({ state: "hidden" });
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: /^Print History/ }).click();
      const rows = page.getByTestId("history-list").getByRole("listitem");
      n = printedJobs(printer).length;
      await rows.first().getByRole("button", { name: "Reprint" }).click();
      await page.getByText(`Reprinted "${entry.title}" successfully!`).waitFor();
      assert.ok((await nextJob(printer, n)).equals(job), "Reprint sends the run again, exactly");
    } finally {
      await context.close();
    }
  });

  test("a placeholder no column provides is flagged and nothing is sent", async () => {
    const page = await studio.newPage("/designer");
    try {
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await chooser.setFiles(path.join(dir, "bin-label.json"));
      await page.getByRole("button", { name: "Print Label (4)" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByLabel("CSV file").setInputFiles({ name: "other.csv", mimeType: "text/csv", buffer: Buffer.from("Place,Zone\nA,1\n") });
      await dialog.getByRole("alert").getByText("No column provides {{Location}}.").waitFor();
      assert.equal(await dialog.getByRole("button", { name: "Print 1 labels" }).isDisabled(), true);
    } finally {
      await page.context().close();
    }
  });
});
