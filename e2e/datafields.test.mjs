// Fields that fill themselves and data from a spreadsheet, in Chromium against
// `tarvik-print serve`, to a loopback capture printer: a label with a best-before
// date and a value asked at print time, printed from the dialog with the value
// typed; and an .xlsx file (written by openpyxl) chosen in the Data section, its
// rows printed as the sheet shows them.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { openStudio } from "./support/studio.mjs";
import { clearStored, seedStored } from "./support/storedData.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const stockXlsx = path.join(here, "..", "tests", "fixtures", "sheets", "stock.xlsx");

const text = (id, y, content) => ({ id, type: "text", x: 3, y, rotation: 0, content, fontSize: "2", bold: false, width: 50, height: 4 });
const labelFile = (elements) => ({
  name: "Fields",
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements,
  exportedAt: "2026-12-15T08:30:00.000Z",
});

const pad = (n) => String(n).padStart(2, "0");
function inThreeDays() {
  const d = new Date();
  d.setDate(d.getDate() + 3);
  return `${pad(d.getDate())}.${pad(d.getMonth() + 1)}.${d.getFullYear()}`;
}

// Waits until the dialog's printed picture is drawn from a label whose texts include `wanted`.
async function drawnWith(page, wanted) {
  await page.waitForFunction(
    (w) => (window.__drawn ?? []).slice(-1).some((d) => d.elements.some((e) => e.content === w)),
    wanted,
    { timeout: 15000 },
  );
}

const textsOf = (job) => [...job.toString("utf8").matchAll(/TEXT \d+,\d+,"2",0,1,1,"([^"]*)"\r\n/g)].map((m) => m[1]);

describe("fields that fill themselves, and spreadsheets", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-fields-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  async function openLabel(label) {
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", JSON.stringify(tcpDevice(printer.port)));
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await page.goto(new URL("/designer", studio.server.url).href);
    // The dialog's pictures are the host's drawing of what it sends: the documents it asks for are kept.
    await page.evaluate(() => {
      window.__drawn = [];
      const inner = window.invoke;
      window.invoke = (command, args) => {
        if (command === "render_document") window.__drawn.push(args.document);
        return inner(command, args);
      };
    });
    const file = path.join(dir, `${label.elements[0].id}.json`);
    await fs.writeFile(file, JSON.stringify(label));
    const [chooser] = await Promise.all([
      page.waitForEvent("filechooser"),
      page.getByRole("button", { name: "Import label from JSON file" }).click(),
    ]);
    await chooser.setFiles(file);
    await page.getByRole("button", { name: `Print Label (${label.elements.length})` }).click();
    return { page, dialog: page.getByRole("dialog", { name: "Print Label" }) };
  }

  test("a best-before date and a batch number typed in the dialog", async () => {
    const { page, dialog } = await openLabel(labelFile([text("bb", 3, "BB {{date+3d:DD.MM.YYYY}} / {{?Batch}}")]));
    try {
      const date = inThreeDays();
      // The printed picture shows the date as it would print now; the field until a value is typed.
      await drawnWith(page, `BB ${date} / {{?Batch}}`);
      await dialog.getByText("No value given for {{?Batch}}.").waitFor();
      assert.equal(await dialog.getByRole("button", { name: "Print Now" }).isDisabled(), true);

      await dialog.getByLabel("Batch").fill("L-42");
      await drawnWith(page, `BB ${date} / L-42`);
      const before = printedJobs(printer).length;
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)").waitFor();
      assert.deepEqual(textsOf(await nextJob(printer, before)), [`BB ${date} / L-42`]);

      // The value is offered again next time for this label.
      await dialog.waitFor({ state: "hidden" });
      await page.getByRole("button", { name: "Print Label (1)" }).click();
      assert.equal(await dialog.getByLabel("Batch").inputValue(), "L-42");
    } finally {
      await page.context().close();
    }
  });

  test("an .xlsx file in the Data section prints its rows as the sheet shows them", async () => {
    const { page, dialog } = await openLabel(
      labelFile([text("p", 3, "{{Product}} {{Price}} {{Best before}}"), text("n", 10, "{{Count}} {{Total}} #{{#}}")]),
    );
    try {
      await dialog.getByLabel("CSV file").setInputFiles(stockXlsx);
      await dialog.getByText("3 rows", { exact: true }).waitFor();
      // Two sheets: the list offers both, the first is read.
      assert.deepEqual(await dialog.getByLabel("Sheet").locator("option").allTextContents(), ["Stock", "Bins"]);
      await drawnWith(page, "Tea 0.50 2026-12-24");

      const before = printedJobs(printer).length;
      await dialog.getByRole("button", { name: "Print 3 labels" }).click();
      await dialog.getByText("3 labels printed successfully!").waitFor();
      assert.deepEqual(textsOf(await nextJob(printer, before)), [
        "Tea 0.50 2026-12-24",
        "1,234 617 #1",
        "Coffee 3.10 2024-02-29",
        "7 21.7 #2",
        "Cocoa 12.00 31.01.2026 23:59",
        "0 0 #3",
      ]);

      // Another sheet: its columns no longer match, and the dialog says so before anything is sent.
      await dialog.waitFor({ state: "hidden" });
      await page.getByRole("button", { name: "Print Label (2)" }).click();
      await dialog.getByLabel("CSV file").setInputFiles(stockXlsx);
      await dialog.getByLabel("Sheet").selectOption("Bins");
      await dialog.getByText("2 rows", { exact: true }).waitFor();
      await dialog.getByText(/No column provides \{\{Product\}\}/).first().waitFor();
    } finally {
      await page.context().close();
    }
  });
});
