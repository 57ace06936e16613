// GS1 labels in Chromium against `tarvik-print serve`: a GS1-128 SSCC pallet label made
// from the palette prints to a loopback capture printer, and the captured job, drawn by
// `tarvik-print virtual-printer`, reads back as GS1 with ZXingReader; a wrong check digit
// is shown in the inspector and the print dialog refuses to print it.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";

const run = promisify(execFile);
const field = (page, label) => page.locator(".inspector").getByLabel(label, { exact: true });

// The job drawn by the virtual printer: resolves with the first label's PNG path.
async function renderJob(job, dir) {
  const child = spawn(tarvikPrint, ["virtual-printer", "--port", "0", "--out", dir], { stdio: ["ignore", "pipe", "inherit"] });
  const lines = [];
  let buffered = "";
  child.stdout.on("data", (chunk) => {
    buffered += chunk.toString();
    const parts = buffered.split("\n");
    buffered = parts.pop();
    lines.push(...parts);
  });
  try {
    const waitFor = async (pattern) => {
      const deadline = Date.now() + 15000;
      for (;;) {
        const line = lines.find((l) => pattern.test(l));
        if (line) return line;
        if (Date.now() > deadline) throw new Error(`no line like ${pattern}: ${lines.join(" | ")}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    };
    const port = Number(/127\.0\.0\.1:(\d+);/.exec(await waitFor(/127\.0\.0\.1:\d+;/))[1]);
    await new Promise((resolve, reject) => {
      const socket = net.connect(port, "127.0.0.1", () => socket.end(job));
      socket.on("close", resolve);
      socket.on("error", reject);
    });
    await waitFor(/label-0001\.png/);
    return path.join(dir, "label-0001.png");
  } finally {
    child.kill("SIGTERM");
  }
}

describe("GS1 labels", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-gs1-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("a GS1-128 SSCC pallet label from the palette prints and reads back as GS1; a wrong check digit is refused", async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await context.addInitScript((d) => localStorage.setItem("tarvik_printer_last_device", d), JSON.stringify(tcpDevice(printer.port)));
    const page = await context.newPage();
    try {
      await page.goto(new URL("/designer", studio.server.url).href);
      await page.locator(".label-page canvas").first().waitFor();

      await page.getByTitle("Add Barcode", { exact: true }).click();
      await field(page, "Symbology").selectOption({ label: "GS1-128 (SSCC, GTIN)" });
      await field(page, "Height (mm)").fill("20");

      // A wrong check digit: said in words, and the print dialog will not print.
      await field(page, "Barcode Value").fill("(00)106141411234567898");
      await page.locator(".inspector").getByText("(00) check digit should be 7, not 8", { exact: true }).waitFor();
      await page.getByRole("button", { name: "Print Label (1)" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      const errors = dialog.getByRole("alert", { name: "Print errors" });
      await errors.getByText("Barcode 1 (GS1-128): (00) check digit should be 7, not 8", { exact: true }).waitFor();
      assert.ok(await dialog.getByRole("button", { name: "Print Now" }).isDisabled(), "Print Now is off");
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "hidden" });

      // Mended, it prints.
      await field(page, "Barcode Value").fill("(00)106141411234567897");
      await page.locator(".inspector").getByText("(00) check digit should be 7, not 8").waitFor({ state: "detached" });
      const before = printedJobs(printer).length;
      await page.getByRole("button", { name: "Print Label (1)" }).click();
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)", { exact: true }).waitFor();
      const job = await nextJob(printer, before);
      assert.match(job.toString("latin1"), /BARCODE \d+,\d+,"EAN128",\d+,2,0,\d+,\d+,"\(00\)106141411234567897"\r\n/);

      const png = await renderJob(job, dir);
      const { stdout } = await run("ZXingReader", [png]);
      assert.match(stdout, /Text:\s+"00106141411234567897"/, stdout);
      assert.match(stdout, /Content:\s+GS1/, stdout);
    } finally {
      await context.close();
    }
  });
});
