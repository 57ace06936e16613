// A long run of labels in Chromium against `tarvik-print serve`, to a slow
// capture printer: the dialog's count moves, the sidebar's printer card carries
// the run once the dialog is closed, "Cancel" stops it at a label boundary, the
// history shows the partial run, and "Print the remaining" sends exactly the
// rest. The whole run, for comparison, comes from `tarvik-print print` to a fast
// capture printer.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { startSlowPrinter } from "./support/slowPrinter.mjs";
import { readStored } from "./support/storedData.mjs";
import { openStudio } from "./support/studio.mjs";

const run = promisify(execFile);

const ROWS = 1000;
const label = {
  name: "Bin label",
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements: [
    { id: "a", type: "text", x: 3, y: 3, rotation: 0, content: "{{Location}}", fontSize: "4", bold: true, width: 50, height: 8 },
    { id: "b", type: "text", x: 3, y: 14, rotation: 0, content: "#{{#}}", fontSize: "2", bold: false, width: 50, height: 4 },
    { id: "c", type: "barcode", x: 3, y: 20, rotation: 0, content: "{{Location}}", barcodeType: "CODE128", width: 50, height: 12, showText: true },
    { id: "d", type: "box", x: 1, y: 1, rotation: 0, width: 56, height: 38, thickness: 1 },
  ],
  exportedAt: "2026-12-15T08:30:00.000Z",
};
const csv = `Location\n${Array.from({ length: ROWS }, (_, i) => `R-${String(i).padStart(4, "0")}`).join("\n")}\n`;

const LABEL_END = Buffer.from("PRINT 1,1\r\n");
// The first `count` labels of a run: everything up to the end of its count-th PRINT line.
function firstLabels(job, count) {
  let end = 0;
  for (let i = 0; i < count; i++) end = job.indexOf(LABEL_END, end) + LABEL_END.length;
  return job.subarray(0, end);
}
const sentCount = (text) => Number(/Printing (\d[\d ]*) of 1 000 labels/.exec(text)?.[1].replace(/ /g, "") ?? NaN);

describe("a long run: progress, cancel and the remaining labels", () => {
  let studio;
  let slow;
  let fast;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-long-run-"));
    await fs.writeFile(path.join(dir, "bin-label.json"), JSON.stringify(label));
    await fs.writeFile(path.join(dir, "bins.csv"), csv);
    studio = await openStudio();
    slow = await startSlowPrinter(20000);
    fast = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await slow?.close();
    await fast?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("the count moves, Cancel stops at a label, and the history prints exactly the rest", { timeout: 240000 }, async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await context.addInitScript((d) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("tarvik_printer_last_device", d);
        sessionStorage.setItem("seeded", "1");
      }
    }, JSON.stringify(tcpDevice(slow.port, "Slow Printer")));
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
      await dialog.getByRole("button", { name: `Print ${ROWS} labels` }).click();

      // The count moves while the printer takes its time.
      const progress = dialog.getByTestId("print-run-progress").getByRole("status");
      await progress.filter({ hasText: /Printing \d[\d ]* of 1 000 labels/ }).waitFor();
      const first = sentCount(await progress.textContent());
      await page.waitForFunction(
        ([n]) => {
          const text = document.querySelector("[data-testid=print-run-progress] [role=status]")?.textContent ?? "";
          const m = /Printing (\d[\d ]*) of 1 000 labels/.exec(text);
          return m && Number(m[1].replace(/ /g, "")) > n;
        },
        [first],
        { timeout: 30000 },
      );
      console.log(`progress: ${await progress.textContent()}`);

      // Closed, the dialog leaves the run going, shown in the sidebar's printer card.
      await dialog.getByRole("button", { name: "Continue in background" }).click();
      await dialog.waitFor({ state: "hidden" });
      const bar = page.getByTestId("printer-card-run").getByRole("progressbar");
      await bar.waitFor();
      assert.match(await bar.getAttribute("aria-label"), /^Printing \d[\d ]* of 1 000 labels/);

      // Reopened, with about a third gone out: Cancel.
      await page.getByRole("button", { name: "Print Label (4)" }).click();
      await page.waitForFunction(
        () => {
          const text = document.querySelector("[data-testid=print-run-progress] [role=status]")?.textContent ?? "";
          const m = /Printing (\d[\d ]*) of 1 000 labels/.exec(text);
          return m && Number(m[1].replace(/ /g, "")) >= 300;
        },
        null,
        { timeout: 60000 },
      );
      await dialog.getByTestId("print-run-progress").getByRole("button", { name: "Cancel" }).click();
      const failure = dialog.getByText(/^Failed to print: Printing cancelled after \d[\d ]* of 1 000 labels\.$/);
      await failure.waitFor({ timeout: 60000 });
      const sent = Number(/after (\d[\d ]*) of/.exec(await failure.textContent())[1].replace(/ /g, ""));
      assert.ok(sent >= 300 && sent < ROWS, `cancelled after ${sent}`);
      const [partial] = await slow.waitForPrintedJobs(1);

      // The whole run as the command line prints it, with the dialog's options.
      const [entry] = JSON.parse((await readStored(page, "tarvik_print_job_history")) ?? "[]");
      assert.equal(entry.status, "failed");
      assert.equal(entry.labelsSent, sent);
      const options = entry.batch.options;
      await fs.writeFile(path.join(dir, "designed.json"), JSON.stringify({ name: "Bin label", ...entry.document }));
      const n = printedJobs(fast).length;
      await run(tarvikPrint, [
        "print", path.join(dir, "designed.json"), "--data", path.join(dir, "bins.csv"), "--tcp", `127.0.0.1:${fast.port}`,
        "--copies", String(options.copies), "--density", String(options.density), "--speed", String(options.speed),
        "--paper", options.paperType, "--quiet",
      ]);
      const whole = await nextJob(fast, n);
      assert.ok(partial.equals(firstLabels(whole, sent)), `the printer got exactly the first ${sent} labels`);

      // The history shows the partial run and prints the rest.
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "hidden" });
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: /^Print History/ }).click();
      const row = page.getByTestId("history-list").getByRole("listitem").first();
      await row.getByText(`Printing cancelled after ${String(sent).replace(/\B(?=(\d{3})+(?!\d))/g, " ")} of 1 000 labels.`).waitFor();
      await row.getByRole("button", { name: `Print the remaining ${ROWS - sent}` }).click();
      await page.getByText(`Printed the remaining ${ROWS - sent} labels of "${entry.title}" successfully!`).waitFor({ timeout: 120000 });
      const [, rest] = await slow.waitForPrintedJobs(2);
      assert.ok(rest.equals(whole.subarray(firstLabels(whole, sent).length)), "the remaining labels, exactly");
    } finally {
      await context.close();
    }
  });
});
