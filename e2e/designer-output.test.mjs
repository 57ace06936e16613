// Printing, saving, export and import from the designer, and the Template & Label Library
// page, in Chromium against `tarvik-print serve` with loopback TCP capture printers.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { closedPort, nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { artifactsDir, repoDir, tarvikPrint } from "./support/paths.mjs";
import { goTo, openStudio } from "./support/studio.mjs";
import { loadCatalogue } from "./support/templates.mjs";
import { runWindow, startXvfb } from "./support/window.mjs";
import { clearStored, readStored, seedStored } from "./support/storedData.mjs";

const run = promisify(execFile);
const SITE_URL = "https://tarvik.com";

const history = async (page) => JSON.parse((await readStored(page, "tarvik_print_job_history")) ?? "[]");
const library = async (page) => JSON.parse((await readStored(page, "tarvik_saved_custom_labels")) ?? "[]");

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

// A 4 x 6 label of 1 000 elements; the last one, a 20 mm box at (10, 10), is the one dragged.
function bigLabel() {
  const elements = [];
  for (let i = 0; i < 999; i++) {
    const x = 4 + (i % 9) * 10;
    const y = 4 + Math.floor(i / 9) * 1.3;
    const k = i % 20;
    if (k < 12) elements.push({ id: `t${i}`, type: "text", x, y, rotation: 0, content: `ITEM ${i}`, fontSize: "1", bold: false, width: 9, height: 2 });
    else if (k < 16) elements.push({ id: `b${i}`, type: "box", x, y, rotation: 0, width: 8, height: 1, thickness: 1 });
    else if (k < 19) elements.push({ id: `l${i}`, type: "line", x, y, rotation: 0, width: 8, thickness: 1 });
    else elements.push({ id: `c${i}`, type: "barcode", x, y, rotation: 0, content: String(100000 + i), barcodeType: "CODE128", width: 8, height: 1.2, showText: false });
  }
  elements.push({ id: "drag-me", type: "box", x: 10, y: 10, rotation: 0, width: 20, height: 20, thickness: 2 });
  return { name: "Thousand", size: { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, elements };
}

const percentile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
};

describe("designer output and the template library", () => {
  let studio;
  let printer;
  let templates;
  let dir;

  // A fresh browser context whose studio remembers `device` as the connected printer.
  async function openPage(pathname, device = tcpDevice(printer.port)) {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 }, acceptDownloads: true });
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", device ? JSON.stringify(device) : null);
    const page = await context.newPage();
    await page.goto(new URL(pathname, studio.server.url).href);
    return page;
  }

  // What `tarvik-print invoke print_document` sends to the capture printer for the same job.
  async function invokedJob(document, options) {
    const before = printedJobs(printer).length;
    const target = { type: "tcp", ip: "127.0.0.1", port: printer.port };
    await run(tarvikPrint, ["invoke", "print_document", JSON.stringify({ target, document, options })]);
    return nextJob(printer, before);
  }

  // Print Now in the open print dialog; answers the bytes that arrived and the history entry.
  async function printNow(page, copies) {
    const before = printedJobs(printer).length;
    const dialog = page.getByRole("dialog", { name: "Print Label" });
    await dialog.getByRole("button", { name: "Print Now" }).click();
    await dialog.getByText(`Label printed successfully! (${copies} copies)`).waitFor();
    const job = await nextJob(printer, before);
    await dialog.waitFor({ state: "hidden" });
    const [entry] = await history(page);
    return { job, entry };
  }

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-output-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
    templates = await loadCatalogue();
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("a designed label prints with the chosen options, byte for byte as invoke prints it", async () => {
    const page = await openPage("/designer");
    try {
      await page.getByRole("button", { name: "Print Label (0)" }).and(page.locator(":disabled")).waitFor();
      for (const tip of ["Add Text", "Add Barcode", "Add QR Code", "Add Divider Line", "Add Rectangle Box"]) {
        await page.getByTitle(tip, { exact: true }).click();
      }
      await page.getByRole("spinbutton", { name: "Default Copies" }).fill("3");
      await page.getByRole("button", { name: "Print Label (5)" }).click();

      const dialog = page.getByRole("dialog", { name: "Print Label" });
      assert.equal(await dialog.getByRole("spinbutton", { name: "Copies" }).inputValue(), "3");
      await dialog.getByText("58×40mm (Retail / Barcode)", { exact: true }).waitFor();
      await dialog.getByText("10 / 15", { exact: true }).waitFor();
      await dialog.getByText("Capture Printer", { exact: true }).waitFor();
      // The settings' speed (4) is where the speed starts.
      assert.equal(await dialog.getByRole("combobox", { name: "Print Speed" }).inputValue(), "4");

      await dialog.getByRole("slider", { name: "Darkness (Density)" }).fill("13");
      await dialog.getByText("13 / 15", { exact: true }).waitFor();
      await dialog.getByRole("combobox", { name: "Print Speed" }).selectOption("2");
      await dialog.getByRole("combobox", { name: "Paper Media Type" }).selectOption("black");
      await dialog.getByRole("checkbox", { name: "Auto-Cut Paper" }).check();
      await dialog.getByRole("button", { name: "One copy more" }).click();
      await page.screenshot({ path: path.join(artifactsDir, "print-dialog.png") });

      const { job, entry } = await printNow(page, 4);
      assert.equal(entry.status, "success");
      assert.equal(entry.document.elements.length, 5);
      const options = { copies: 4, density: 13, speed: 2, paperType: "black", autoCut: true };
      const expected = await invokedJob(entry.document, options);
      assert.ok(job.equals(expected), "the designer's job equals the one invoke printed");
      const tspl = job.toString("latin1");
      for (const line of ["SIZE 58 mm,40 mm", "BLINE 2 mm,0 mm", "SPEED 2", "DENSITY 13", "PRINT 1,4", "CUT"]) {
        assert.ok(tspl.includes(`${line}\r\n`), `${line} in the job`);
      }

      // Reopened: the chosen options stay, copies start again from Default Copies.
      await page.getByRole("button", { name: "Print Preview" }).click();
      assert.equal(await dialog.getByRole("spinbutton", { name: "Copies" }).inputValue(), "3");
      await dialog.getByText("13 / 15", { exact: true }).waitFor();
      assert.equal(await dialog.getByRole("combobox", { name: "Paper Media Type" }).inputValue(), "black");
      assert.equal(await dialog.getByRole("checkbox", { name: "Auto-Cut Paper" }).isChecked(), true);
      await dialog.getByRole("button", { name: "Cancel" }).click();

      // Clear Canvas asks nothing; its toast says so and its Undo brings the elements back, as the ribbon's does.
      await page.getByRole("button", { name: "Clear Canvas" }).click();
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();
      await page.getByTestId("replaced-toast").getByText("Canvas cleared").waitFor();
      await page.getByTestId("replaced-toast").getByRole("button", { name: "Undo" }).click();
      await page.getByRole("button", { name: "Print Label (5)" }).waitFor();
      await page.getByRole("button", { name: "Clear Canvas" }).click();
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();
      await page.locator(".designer-ribbon").getByRole("button", { name: "Undo", exact: true }).click();
      await page.getByRole("button", { name: "Print Label (5)" }).waitFor();
    } finally {
      await page.context().close();
    }
  });

  test("a failed print shows its error at the top of the dialog until it opens again, and is in the history; without a printer the printer dialog opens", async () => {
    const port = await closedPort();
    const page = await openPage("/designer", tcpDevice(port, "Gone Printer"));
    try {
      await page.getByRole("button", { name: "Print Preview" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByRole("button", { name: "Print Now" }).click();
      const strip = dialog.getByText(/^Failed to print: /);
      await strip.waitFor();
      const shown = await strip.textContent();
      const [entry] = await history(page);
      assert.equal(entry.status, "failed");
      assert.equal(shown, `Failed to print: ${entry.errorMessage}`);
      assert.equal(entry.elementsCount, 0, "an empty label was sent");

      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "hidden" });
      await page.getByRole("button", { name: "Print Preview" }).click();
      await dialog.getByRole("button", { name: "Print Now" }).waitFor();
      assert.equal(await dialog.getByText(shown, { exact: true }).count(), 0, "an old failure is cleared when the dialog opens again");
      await dialog.getByRole("button", { name: "Print Now" }).click();
      // Where the eye starts: above the preview, not below the options.
      const alert = dialog.getByRole("alert");
      await alert.getByText(shown, { exact: true }).waitFor();
      const [alertBox, previewBox] = [await alert.boundingBox(), await dialog.getByTestId("label-name-badge").boundingBox()];
      assert.ok(alertBox.y < previewBox.y, "the failure stands above the preview");
      await page.screenshot({ path: path.join(artifactsDir, "print-dialog-failed.png") });
      await dialog.getByRole("button", { name: "Cancel" }).click();
    } finally {
      await page.context().close();
    }

    const offline = await openPage("/designer", null);
    try {
      await offline.getByText("● Offline", { exact: true }).waitFor();
      await offline.getByRole("button", { name: "Print Preview" }).click();
      await offline.getByRole("dialog", { name: "Print Label" }).getByText("No printer selected", { exact: true }).waitFor();
      await offline.getByRole("button", { name: "Print Now" }).click();
      await offline.getByRole("dialog", { name: "Connect Thermal Printer" }).waitFor();
      assert.equal(await offline.getByRole("dialog", { name: "Print Label" }).count(), 0);
      assert.deepEqual((await history(offline)).filter((j) => j.status === "failed"), []);
    } finally {
      await offline.context().close();
    }
  });

  test("Use Template opens an exact copy of every template, which prints as invoke prints it", async () => {
    const page = await openPage("/templates");
    try {
      await page.getByRole("tab", { name: /Preset Templates/ }).click();
      const cards = page.getByTestId("template-grid").getByRole("article");
      assert.deepEqual(await cards.getByRole("heading").allTextContents(), templates.map((t) => t.name));
      await page.screenshot({ path: path.join(artifactsDir, "library-templates.png"), fullPage: true });

      for (const t of templates) {
        await goTo(page, /^Templates & Library/);
        await page.getByRole("tab", { name: /Preset Templates/ }).click();
        await page.getByRole("article", { name: t.name, exact: true }).getByRole("button", { name: "Use Template" }).click();
        await page.waitForURL(/\/designer$/);
        // One Undo takes the template back (the ribbon's, as the toast's).
        assert.equal(await page.locator(".designer-ribbon").getByRole("button", { name: "Undo", exact: true }).isDisabled(), false);
        await page.getByLabel("Label page").screenshot({ path: path.join(artifactsDir, `template-${t.id}-canvas.png`) });
        await page.getByRole("button", { name: `Print Label (${t.elements.length})` }).click();
        await page.getByRole("img", { name: "Printer output" }).screenshot({ path: path.join(artifactsDir, `template-${t.id}-preview.png`) });
        const { job, entry } = await printNow(page, 1);
        assert.deepEqual(entry.document, { size: t.size, elements: t.elements }, `${t.id} opened as an exact copy`);
        const expected = await invokedJob(t, { copies: 1, density: 10, speed: 4, paperType: "gap", autoCut: false });
        assert.ok(job.equals(expected), `${t.id} printed as invoke prints it`);
      }
    } finally {
      await page.context().close();
    }
  });

  test("a saved label is first in the library; Edit gives new ids and snapped positions; export, duplicate and delete", async () => {
    const page = await openPage("/templates");
    try {
      await page.getByRole("tab", { name: /Preset Templates/ }).click();
      await page.getByRole("article", { name: "Retail SKU & Barcode" }).getByRole("button", { name: "Use Template" }).click();
      await page.getByRole("button", { name: "Save", exact: true }).click();
      const dialog = page.getByRole("dialog", { name: "Save Label to Library" });
      const name = dialog.getByPlaceholder("e.g. Summer Sale Price Tag");
      assert.equal(await name.inputValue(), "Custom 58×40mm Label");
      await dialog.getByText("Dimensions: 58 × 40 mm • 5 element(s)").waitFor();
      await name.fill("   ");
      assert.equal(await dialog.getByRole("button", { name: "Save Label" }).isDisabled(), true);
      await name.fill("  E2E Coffee Tag ");
      await dialog.getByRole("combobox", { name: "Category" }).selectOption("food");
      await dialog.getByPlaceholder("e.g. 58x40mm thermal sticker with barcode and SKU").fill(" made in e2e ");
      await dialog.getByRole("button", { name: "Save Label" }).click();
      await page.getByText('Saved "E2E Coffee Tag" to Library!').waitFor();

      const [stored] = await library(page);
      assert.equal(stored.name, "E2E Coffee Tag");
      assert.equal(stored.category, "food");
      assert.equal(stored.description, "made in e2e");
      assert.match(stored.id, UUID);
      assert.deepEqual(stored.elements, templates[0].elements);

      await goTo(page, /^Templates & Library/);
      await page.getByRole("tab", { name: /^My Saved Labels\s*3$/ }).waitFor();
      const saved = page.getByTestId("saved-label-grid").getByRole("article");
      assert.deepEqual(await saved.getByRole("heading").allTextContents(), [
        "E2E Coffee Tag",
        "Tarvik Brand Product Tag",
        "Pallet Tracking Shipping Label",
      ]);
      await page.screenshot({ path: path.join(artifactsDir, "library-saved.png"), fullPage: true });

      // The library's export writes the record as stored.
      const [download] = await Promise.all([
        page.waitForEvent("download"),
        saved.nth(2).getByRole("button", { name: "Export JSON" }).click(),
      ]);
      assert.equal(download.suggestedFilename(), "pallet-tracking-shipping-label-label.json");
      const exported = await fs.readFile(await download.path(), "utf8");
      assert.equal(exported, JSON.stringify((await library(page))[2], null, 2));
      await page.getByText('Exported "Pallet Tracking Shipping Label"').waitFor();

      await saved.nth(1).getByRole("button", { name: "Duplicate" }).click();
      await page.getByText('Duplicated "Tarvik Brand Product Tag"').waitFor();
      assert.equal(await saved.first().getByRole("heading").textContent(), "Tarvik Brand Product Tag (Copy)");
      page.once("dialog", (d) => {
        assert.equal(d.message(), 'Delete saved label "Tarvik Brand Product Tag (Copy)"?');
        void d.accept();
      });
      await saved.first().getByRole("button", { name: "Delete" }).click();
      await page.getByText('Deleted "Tarvik Brand Product Tag (Copy)"').waitFor();
      await page.getByRole("tab", { name: /^My Saved Labels\s*3$/ }).waitFor();

      await page.getByPlaceholder("Search saved labels...").fill("no such label");
      await page.getByText("No saved labels found").waitFor();
      await page.getByRole("tab", { name: /Preset Templates/ }).click();
      assert.equal(await page.getByPlaceholder("Search templates...").inputValue(), "no such label");
      await page.getByRole("tab", { name: /My Saved Labels/ }).click();
      await page.getByPlaceholder("Search saved labels...").fill("");

      await saved.first().getByRole("button", { name: "Edit" }).click();
      await page.waitForURL(/\/designer$/);
      await page.getByRole("button", { name: "Print Label (5)" }).click();
      const { entry } = await printNow(page, 1);
      const snapped = (v) => Math.floor(v / 2 + 0.5) * 2;
      assert.deepEqual(
        entry.document.elements.map(({ id, ...rest }) => rest),
        templates[0].elements.map(({ id, ...rest }) => ({ ...rest, x: snapped(rest.x), y: snapped(rest.y) })),
      );
      for (const el of entry.document.elements) assert.match(el.id, UUID);
    } finally {
      await page.context().close();
    }
  });

  test("export and import: the file, the toasts, the two message boxes, and the same bytes after a round trip", async () => {
    const page = await openPage("/templates");
    const messages = [];
    page.on("dialog", (d) => {
      messages.push(d.message());
      void d.accept();
    });
    try {
      await page.getByRole("tab", { name: /Preset Templates/ }).click();
      await page.getByRole("article", { name: "Amazon FBA Box & Carton Label" }).getByRole("button", { name: "Use Template" }).click();
      await page.waitForURL(/\/designer$/);

      const [download] = await Promise.all([
        page.waitForEvent("download"),
        page.getByRole("button", { name: "Export label as JSON file" }).click(),
      ]);
      await page.getByText("Exported label JSON!").waitFor();
      assert.equal(download.suggestedFilename(), "label-101.6x152.4mm.json");
      const file = path.join(dir, download.suggestedFilename());
      await download.saveAs(file);
      const text = await fs.readFile(file, "utf8");
      const parsed = JSON.parse(text);
      assert.deepEqual(Object.keys(parsed), ["name", "size", "elements", "exportedAt"]);
      assert.equal(parsed.name, "Custom Label");
      assert.deepEqual(parsed.size, templates[4].size);
      assert.deepEqual(parsed.elements, templates[4].elements);
      assert.match(parsed.exportedAt, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
      assert.equal(text, JSON.stringify(parsed, null, 2));

      await page.getByRole("button", { name: "Print Label (18)" }).click();
      const first = await printNow(page, 1);

      // Without snapping the imported elements keep their places, so the job is the same.
      await page.getByRole("button", { name: "Clear Canvas" }).click();
      await page.getByTitle("Toggle Snap to Grid (2mm)").click();
      for (let round = 1; round <= 2; round++) {
        await page.getByRole("button", { name: "Clear Canvas" }).click();
        const [chooser] = await Promise.all([
          page.waitForEvent("filechooser"),
          page.getByRole("button", { name: "Import label from JSON file" }).click(),
        ]);
        assert.equal(await chooser.element().getAttribute("accept"), ".json");
        await chooser.setFiles(file);
        await page.getByText('Imported "Custom Label"!').waitFor();
        await page.getByRole("button", { name: "Print Label (18)" }).click();
        const again = await printNow(page, 1);
        assert.ok(again.job.equals(first.job), `import ${round} printed the same bytes`);
        for (const el of again.entry.document.elements) assert.match(el.id, UUID);
      }

      const bad = [
        ["broken.json", "{ this is not json", "Could not parse JSON file."],
        ["schema.json", JSON.stringify({ size: { name: "x", width: 10, height: 10 }, elements: {} }), "Invalid label JSON schema."],
        ["zero.json", JSON.stringify({ size: { name: "x", width: 0, height: 10 }, elements: [] }), "Invalid label JSON schema."],
      ];
      for (const [name, content, message] of bad) {
        const badFile = path.join(dir, name);
        await fs.writeFile(badFile, content);
        const [chooser] = await Promise.all([
          page.waitForEvent("filechooser"),
          page.getByRole("button", { name: "Import label from JSON file" }).click(),
        ]);
        const before = messages.length;
        await chooser.setFiles(badFile);
        const deadline = Date.now() + 5000;
        while (messages.length === before && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
        assert.deepEqual(messages.slice(before), [message], name);
        await page.getByRole("button", { name: "Print Label (18)" }).waitFor();
      }
    } finally {
      await page.context().close();
    }
  });

  test("figures: importing a 1 000-element label, opening the print dialog with it, dragging one element", async (t) => {
    const page = await openPage("/designer");
    try {
      const file = path.join(dir, "thousand.json");
      await fs.writeFile(file, JSON.stringify(bigLabel(), null, 2));
      await page.getByRole("button", { name: "Print Label (0)" }).waitFor();

      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      const importStart = Date.now();
      await chooser.setFiles(file);
      await page.getByText('Imported "Thousand"!').waitFor();
      await page.getByRole("button", { name: "Print Label (1000)" }).waitFor();
      const importMs = Date.now() - importStart;

      const dialogStart = Date.now();
      await page.getByRole("button", { name: "Print Label (1000)" }).click();
      await page.getByRole("dialog", { name: "Print Label" }).getByRole("img", { name: "Printer output" }).waitFor();
      const dialogMs = Date.now() - dialogStart;
      await page.keyboard.press("Escape");
      await page.getByRole("dialog", { name: "Print Label" }).waitFor({ state: "hidden" });

      // Frame times while the last element (snapped to 10, 10; 20 mm square) is dragged across the page.
      const pageBox = await page.getByLabel("Label page").boundingBox();
      const fromX = pageBox.x + 20 * 4;
      const fromY = pageBox.y + 20 * 4;
      await page.evaluate(() => {
        window.__frames = [];
        const tick = (now) => {
          window.__frames.push(now);
          if (!window.__stopFrames) requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      });
      await page.mouse.move(fromX, fromY);
      await page.mouse.down();
      for (let i = 1; i <= 120; i++) await page.mouse.move(fromX + i * 2, fromY + i * 3);
      await page.mouse.up();
      const frames = await page.evaluate(() => {
        window.__stopFrames = true;
        return window.__frames;
      });
      const gaps = frames.slice(1).map((f, i) => f - frames[i]);
      const figures = {
        importMs,
        openPrintDialogMs: dialogMs,
        dragFrames: gaps.length,
        dragFrameMedianMs: Number(percentile(gaps, 0.5).toFixed(1)),
        dragFrameP95Ms: Number(percentile(gaps, 0.95).toFixed(1)),
      };
      t.diagnostic(`1 000-element label in Chromium: ${JSON.stringify(figures)}`);
      console.log(`figures (1 000 elements, Chromium): ${JSON.stringify(figures)}`);
      assert.ok(gaps.length > 10, "frames were drawn during the drag");
    } finally {
      await page.context().close();
    }
  });
});

describe("designer export in the studio window", () => {
  let xvfb;
  let home;

  before(async () => {
    xvfb = await startXvfb();
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-window-export-"));
  });

  after(async () => {
    await xvfb?.stop();
    if (home) await fs.rm(home, { recursive: true, force: true });
  });

  test("an exported label reaches a file on disk through the host's save handling", async () => {
    const saved = path.join(home, "saved");
    await fs.mkdir(saved);
    const run = await runWindow({
      display: xvfb.display,
      env: {
        XDG_DATA_HOME: path.join(home, "data"),
        XDG_CACHE_HOME: path.join(home, "cache"),
        XDG_CONFIG_HOME: path.join(home, "config"),
        TARVIK_SAVE_DIALOG_ANSWER: saved,
      },
      script: `
        const wait = (ms) => new Promise((r) => setTimeout(r, ms));
        const until = async (find, what) => {
          for (const end = Date.now() + 15000; Date.now() < end; await wait(50)) {
            const found = find();
            if (found) return found;
          }
          throw new Error("not found: " + what);
        };
        const byText = (selector, text) => [...document.querySelectorAll(selector)].find((e) => e.textContent.includes(text));
        (await until(() => document.querySelector('a[href="/templates"]'), "library link")).click();
        (await until(() => byText('[role="tab"]', "Preset Templates"), "templates tab")).click();
        const card = await until(() => document.querySelector('article[aria-label="Warehouse Bin & Rack Locator"]'), "card");
        [...card.querySelectorAll("button")].find((b) => b.textContent.includes("Use Template")).click();
        (await until(() => document.querySelector('button[aria-label="Export label as JSON file"]'), "export button")).click();
        await until(() => byText('[role="status"]', "Exported label JSON!"), "toast");
        await wait(2000);
        return location.pathname;`,
    });
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.equal(run.failure, null);
    assert.equal(run.result, "/designer");
    assert.match(run.stdout, /^save dialog: label-70x30mm\.json$/m);
    const file = JSON.parse(await fs.readFile(path.join(saved, "label-70x30mm.json"), "utf8"));
    assert.equal(file.name, "Custom Label");
    assert.deepEqual(file.size, { name: "70×30mm (Warehouse Bin)", width: 70, height: 30 });
    assert.deepEqual(file.elements.map((e) => e.id), ["frame", "location", "caption", "scan"]);
  });
});
