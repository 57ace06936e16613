// The print dialog's "Printer output" in Chromium against `tarvik-print serve`, printing to
// `tarvik-print virtual-printer`: what the dialog shows is the very label that prints.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { tcpDevice } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { clearStored, seedStored } from "./support/storedData.mjs";

// Starts the virtual printer on a free loopback port; resolves with its port and output lines.
async function startVirtualPrinter(dir) {
  const child = spawn(tarvikPrint, ["virtual-printer", "--port", "0", "--out", dir], { stdio: ["ignore", "pipe", "inherit"] });
  const lines = [];
  let buffered = "";
  child.stdout.on("data", (chunk) => {
    buffered += chunk.toString();
    const parts = buffered.split("\n");
    buffered = parts.pop();
    lines.push(...parts);
  });
  const deadline = Date.now() + 10000;
  while (!lines.length) {
    if (Date.now() > deadline) throw new Error("the virtual printer did not start");
    await new Promise((r) => setTimeout(r, 50));
  }
  const port = Number(/127\.0\.0\.1:(\d+);/.exec(lines[0])[1]);
  return { child, lines, port };
}

async function waitForLine(lines, pattern, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > deadline) throw new Error(`no line like ${pattern}: ${lines.join(" | ")}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

describe("Printer output in the print dialog", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-vp-"));
    printer = await startVirtualPrinter(dir);
    studio = await openStudio();
  });

  after(async () => {
    await studio?.close();
    printer?.child.kill("SIGTERM");
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("the rendered label follows the options and equals, byte for byte, the PNG of the printed label", async () => {
    const device = tcpDevice(printer.port, "Virtual Printer");
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", JSON.stringify(device));
    const page = await context.newPage();
    try {
      await page.goto(new URL("/designer", studio.server.url).href);
      for (const tip of ["Add Text", "Add Barcode", "Add QR Code", "Add Rectangle Box"]) {
        await page.getByTitle(tip, { exact: true }).click();
      }
      await page.getByRole("button", { name: "Print Label (4)" }).click();
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByRole("tab", { name: "Printer output" }).click();
      const image = dialog.getByRole("img", { name: "Printer output" });
      await image.waitFor();
      await dialog.getByText("464 × 320 dots", { exact: true }).waitFor();
      const natural = await image.evaluate((img) => [img.naturalWidth, img.naturalHeight]);
      assert.deepEqual(natural, [464, 320]);

      await dialog.getByRole("button", { name: "Dot for dot" }).click();
      assert.equal(await image.evaluate((img) => img.getBoundingClientRect().width), 464);

      const first = await image.getAttribute("src");
      await dialog.getByRole("combobox", { name: "Paper Media Type" }).selectOption("black");
      await dialog.getByRole("checkbox", { name: "Auto-Cut Paper" }).check();
      // Paper and cutter change the job, not the drawing: the image stays the same.
      await page.waitForTimeout(600);
      assert.equal(await image.getAttribute("src"), first);

      await dialog.getByRole("button", { name: "Print Now" }).click();
      const line = await waitForLine(printer.lines, /^label-0001\.png: /);
      assert.equal(line, "label-0001.png: 464 x 320 dots, 1 copy, cut");
      const printed = await fs.readFile(path.join(dir, "label-0001.png"));
      const shown = Buffer.from(first.replace("data:image/png;base64,", ""), "base64");
      assert.ok(printed.equals(shown), "the printed label is the one the dialog showed");
    } finally {
      await context.close();
    }
  });
});
