// The dashboard, print history and settings pages in Chromium, against `tarvik-print serve`
// with a private cupsd (one raw queue) and a loopback TCP capture printer.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { closedPort, printedJobs, startCapturePrinter, waitForPrintedJobs } from "./support/capture.mjs";
import { artifactsDir, repoDir } from "./support/paths.mjs";
import { goTo, openStudio } from "./support/studio.mjs";
import { readStored, writeStored } from "./support/storedData.mjs";

const run = promisify(execFile);
const cupsScript = path.join(repoDir, "tests", "support", "private-cupsd.sh");
const cups = (...args) => run("sh", [cupsScript, ...args]);

const FIRST_TEMPLATE = { name: "Retail SKU & Barcode", size: "58×40mm (Retail / Barcode)", elements: 5 };

async function connectNetworkPrinter(page, port) {
  const ip = page.getByPlaceholder("Printer IP (e.g. 192.168.1.100)");
  await ip.fill(" 127.0.0.1 ");
  await page.getByPlaceholder("Port").fill(String(port));
  await page.getByRole("button", { name: "Connect", exact: true }).click();
}

describe("dashboard, print history and settings", () => {
  let dir;
  let studio;
  let printer;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-pages-"));
    await cups("start", dir);
    await cups("add-queue", dir, "Office_Laser", "--info", "Office Laser", "--model", "Generic Laser");
    await cups("add-queue", dir, "Zebra_Label", "--default", "--info", "Zebra Label ZD420");
    studio = await openStudio({ env: { CUPS_SERVER: path.join(dir, "cups.sock") } });
    printer = await startCapturePrinter();
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) {
      await cups("stop", dir).catch(() => undefined);
      await fs.rm(dir, { recursive: true, force: true });
    }
  });

  test("the dashboard's scan connects the best queue; a template and a blank label open the designer", async () => {
    const page = await studio.newPage("/");
    try {
      const card = page.getByRole("region", { name: "Printer status" });
      await card.getByRole("heading", { name: "Zebra_Label", exact: true }).waitFor();
      await card.getByText("Direct System Driver", { exact: true }).waitFor();
      await card.getByText(/ • Ready to print$/).waitFor();
      assert.match(await page.locator(".page-title").textContent(), /^Good (morning|afternoon|evening)$/);
      assert.equal(await page.getByTestId("template-catalogue").getByRole("article").count(), 12);
      await page.screenshot({ path: path.join(artifactsDir, "dashboard-page.png"), fullPage: true });

      await page.getByTitle(`Open ${FIRST_TEMPLATE.name}`).click();
      await page.waitForURL(/\/designer$/);
      await page.getByRole("button", { name: `Print Label (${FIRST_TEMPLATE.elements})` }).waitFor();

      await goTo(page, "Dashboard");
      await page.getByRole("button", { name: "New Blank Label" }).click();
      await page.waitForURL(/\/designer$/);
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();

      await goTo(page, "Dashboard");
      await page.getByRole("button", { name: "Food & Deli" }).click();
      assert.deepEqual(await page.getByTestId("template-catalogue").getByRole("heading").allTextContents(), [
        "Food Expiration & Allergen Tag",
      ]);
      await page.getByTestId("template-catalogue").getByRole("button", { name: "Customize & Print" }).click();
      await page.waitForURL(/\/designer$/);
      await page.getByRole("button", { name: "Print Label (10)" }).waitFor();
    } finally {
      await page.context().close();
    }
  });

  test("a print from the designer is in the history; Reprint sends the same bytes again and adds an entry on top", async () => {
    const page = await studio.newPage("/settings");
    const jobsBefore = printedJobs(printer).length;
    try {
      await connectNetworkPrinter(page, printer.port);
      await page.getByText(`Successfully reached printer at 127.0.0.1:${printer.port}!`).waitFor();
      await page.getByText(`Connected to Network Printer at 127.0.0.1:${printer.port}`).waitFor();

      await goTo(page, "Dashboard");
      await page.getByRole("region", { name: "Printer status" }).getByText("TCP Socket", { exact: true }).waitFor();
      await page.getByTitle(`Open ${FIRST_TEMPLATE.name}`).click();
      await page.getByRole("button", { name: `Print Label (${FIRST_TEMPLATE.elements})` }).click();
      await page.getByRole("button", { name: "Print Now" }).click();
      await page.getByText(/^Label printed successfully! \(\d+ copies\)$/).waitFor();
      const [printed] = (await waitForPrintedJobs(printer, jobsBefore + 1)).slice(jobsBefore);
      assert.ok(printed.toString("latin1").startsWith("SIZE 58 mm,40 mm\r\n"));

      await goTo(page, /^Print History/);
      const rows = page.getByTestId("history-list").getByRole("listitem");
      await rows.first().locator(".history-name").getByText(FIRST_TEMPLATE.size, { exact: true }).waitFor();
      assert.equal(await rows.count(), 3, "the print and the two seed entries");
      await rows.first().getByText("Just now").waitFor();
      await rows.first().getByText(`Network Printer (127.0.0.1:${printer.port})`).waitFor();

      await rows.first().getByRole("button", { name: "Reprint" }).click();
      await page.getByText(`Reprinted "${FIRST_TEMPLATE.size}" successfully!`).waitFor();
      const jobs = (await waitForPrintedJobs(printer, jobsBefore + 2)).slice(jobsBefore);
      assert.ok(jobs[1].equals(jobs[0]), "the reprint delivered the same bytes");
      await page.getByRole("tab", { name: "All (4)" }).waitFor();
      await page.getByRole("tab", { name: "Success (4)" }).waitFor();
      await page.screenshot({ path: path.join(artifactsDir, "history-page.png"), fullPage: true });

      // Delete the reprint's entry without a question, then clear everything after a yes.
      await rows.first().getByRole("button", { name: "Remove from history log" }).click();
      await page.getByRole("tab", { name: "All (3)" }).waitFor();
      page.once("dialog", (dialog) => {
        assert.equal(dialog.message(), "Clear all print history records?");
        void dialog.accept();
      });
      await page.getByRole("button", { name: "Clear History" }).click();
      await page.getByText("Print history cleared.").waitFor();
      await page.getByText("No print jobs found").waitFor();

      // Cleared stays cleared after a reload; the seed does not come back.
      await page.reload();
      await page.getByText("No print jobs found").waitFor();
      assert.equal(await page.getByRole("tab", { name: "All (0)" }).count(), 1);
    } finally {
      await page.context().close();
    }
  });

  test("settings: a closed port is added as unreachable; preferences persist across a reload", async () => {
    const page = await studio.newPage("/settings");
    try {
      const port = await closedPort();
      await connectNetworkPrinter(page, `${port}abc`);
      await page.getByText(`Could not reach the printer at 127.0.0.1:${port}: Connection refused`).waitFor();
      await page.getByText(`Added Network Printer (127.0.0.1:${port}); it did not answer`).waitFor();

      await page.getByRole("button", { name: "80mm", exact: true }).click();
      await page.getByRole("switch", { name: "Auto-Cut Paper" }).click();
      await page.getByRole("switch", { name: "Sound Feedback" }).click();
      const slider = page.getByRole("slider", { name: "Thermal Print Darkness (Density)" });
      await slider.focus();
      for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowRight");
      await page.getByRole("combobox", { name: "Bluetooth SPP Baud Rate" }).selectOption("38400");
      await page.getByText("Baud rate set to 38400").waitFor();
      await page.screenshot({ path: path.join(artifactsDir, "settings-page.png"), fullPage: true });

      await page.reload();
      await page.getByRole("button", { name: "80mm", exact: true }).and(page.locator('[aria-pressed="true"]')).waitFor();
      assert.equal(await page.getByRole("switch", { name: "Auto-Cut Paper" }).getAttribute("aria-checked"), "true");
      assert.equal(await page.getByRole("switch", { name: "Sound Feedback" }).getAttribute("aria-checked"), "false");
      assert.equal(await page.getByRole("slider", { name: "Thermal Print Darkness (Density)" }).inputValue(), "13");
      assert.equal(await page.getByRole("combobox", { name: "Bluetooth SPP Baud Rate" }).inputValue(), "38400");
      assert.equal(await page.getByPlaceholder("Printer IP (e.g. 192.168.1.100)").inputValue(), "127.0.0.1");
      assert.equal(await page.getByPlaceholder("Port").inputValue(), String(port));
    } finally {
      await page.context().close();
    }
  });

  test("a backup is written, and restoring it brings settings and labels back; reset keeps the labels", async () => {
    const page = await studio.newPage("/settings");
    try {
      await page.getByRole("button", { name: '100mm (4")' }).click();
      const slider = page.getByRole("slider", { name: "Thermal Print Darkness (Density)" });
      await slider.focus();
      await page.keyboard.press("Home");

      const [download] = await Promise.all([
        page.waitForEvent("download"),
        page.getByRole("button", { name: "Export Backup" }).click(),
      ]);
      const today = new Date().toISOString().slice(0, 10);
      assert.equal(download.suggestedFilename(), `tarvik-print-backup-${today}.json`);
      await page.getByText("Backup file downloaded successfully!").waitFor();
      const file = path.join(dir, download.suggestedFilename());
      await download.saveAs(file);
      const backup = JSON.parse(await fs.readFile(file, "utf8"));
      assert.deepEqual(Object.keys(backup), ["version", "exportedAt", "settings", "customLabels"]);
      assert.equal(JSON.parse(backup.settings).paperWidth, "100mm");
      assert.equal(JSON.parse(backup.settings).density, 1);
      const labelNames = JSON.parse(backup.customLabels).map((l) => l.name);
      assert.deepEqual(labelNames, ["Tarvik Brand Product Tag", "Pallet Tracking Shipping Label"]);

      // Change things: reset the settings (after a yes) and empty the library.
      page.once("dialog", (dialog) => void dialog.accept());
      await page.getByRole("button", { name: "Reset Defaults" }).click();
      await page.getByText("Settings reset to factory defaults.").waitFor();
      await page.getByRole("button", { name: "58mm", exact: true }).and(page.locator('[aria-pressed="true"]')).waitFor();
      await writeStored(page, "tarvik_saved_custom_labels", "[]");
      await page.reload();
      await page.getByText("Export all your settings and 0 saved custom label design(s) as JSON").waitFor();

      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Restore File" }).click(),
      ]);
      await chooser.setFiles(file);
      await page.getByText("Backup restored successfully!").waitFor();
      await page.getByText("Export all your settings and 2 saved custom label design(s) as JSON").waitFor();
      await page.getByRole("button", { name: '100mm (4")' }).and(page.locator('[aria-pressed="true"]')).waitFor();
      assert.equal(await slider.inputValue(), "1");

      // Restored for good: after a reload the same.
      await page.reload();
      await page.getByRole("button", { name: '100mm (4")' }).and(page.locator('[aria-pressed="true"]')).waitFor();
      const stored = JSON.parse(await readStored(page, "tarvik_saved_custom_labels")).map((l) => l.name);
      assert.deepEqual(stored, labelNames);

      // A file that is not a backup changes nothing.
      const broken = path.join(dir, "broken.json");
      await fs.writeFile(broken, "{ not json");
      const message = new Promise((resolve) =>
        page.once("dialog", (dialog) => {
          resolve(dialog.message());
          void dialog.accept();
        }),
      );
      const [again] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Restore File" }).click(),
      ]);
      await again.setFiles(broken);
      assert.equal(await message, "Invalid backup JSON file.");
      await page.getByText("Export all your settings and 2 saved custom label design(s) as JSON").waitFor();
    } finally {
      await page.context().close();
    }
  });
});
