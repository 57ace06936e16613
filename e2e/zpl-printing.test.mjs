// The designer prints the 4" x 6" waybill to a Zebra printer: the ZPL virtual
// printer receives a ZPL job from Chromium, draws it, and the tracking barcode
// and QR code on its label read back; the same label at 300 dpi prints at the
// printer's own dots.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { tcpDevice } from "./support/capture.mjs";
import { artifactsDir } from "./support/paths.mjs";
import { goTo, openStudio } from "./support/studio.mjs";
import { loadCatalogue } from "./support/templates.mjs";
import { startVirtualPrinter } from "./support/virtualPrinter.mjs";

const run = promisify(execFile);

for (const dpi of [203, 300]) {
  describe(`printing the waybill to a ZPL printer at ${dpi} dpi`, () => {
    const dotsPerMm = dpi === 203 ? 8 : 12;
    let dir;
    let studio;
    let zebra;
    let port;
    let waybill;

    before(async () => {
      dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-zpl-"));
      zebra = startVirtualPrinter(["--language", "zpl", "--dpi", String(dpi)], dir);
      port = await zebra.port;
      waybill = (await loadCatalogue()).find((t) => t.id === "shipping-4x6");
      studio = await openStudio();
    });

    after(async () => {
      await studio?.close();
      zebra?.child.kill("SIGTERM");
      if (dir) await fs.rm(dir, { recursive: true, force: true });
    });

    test("the job is ZPL, drawn at the printer's dots, and its codes read back", async () => {
      const context = await studio.browser.newContext({ viewport: { width: 1280, height: 900 } });
      const device = { ...tcpDevice(port, "Zebra on the dock"), language: "zpl", dotsPerMm, printerModelByHand: true };
      await context.addInitScript((d) => localStorage.setItem("tarvik_printer_last_device", d), JSON.stringify(device));
      const page = await context.newPage();
      try {
        await page.goto(new URL("/templates", studio.server.url).href);
        await page.getByRole("tab", { name: /Preset Templates/ }).click();
        await page.getByRole("article", { name: waybill.name, exact: true }).getByRole("button", { name: "Use Template" }).click();
        await page.waitForURL(/\/designer$/);
        await page.getByText(new RegExp(`\\(${dpi} DPI\\)`)).waitFor();
        await page.getByRole("button", { name: `Print Label (${waybill.elements.length})` }).click();
        const dialog = page.getByRole("dialog", { name: "Print Label" });
        await dialog.getByRole("button", { name: "Print Now" }).click();
        await dialog.getByText("Label printed successfully! (1 copies)", { exact: true }).waitFor();

        // One format, nothing the reader could not read, at the printer's dots.
        const announced = await zebra.waitFor(/label-0001\.png: (\d+) x (\d+) dots, 1 copy/);
        assert.deepEqual([Number(announced[1]), Number(announced[2])], [Math.round(101.6 * dotsPerMm), Math.round(152.4 * dotsPerMm)]);
        assert.doesNotMatch(zebra.printed(), /byte \d+:/);
        const png = path.join(dir, "label-0001.png");
        await fs.copyFile(png, path.join(artifactsDir, `zpl-waybill-${dpi}.png`));

        const { stdout } = await run("zbarimg", ["-q", png]);
        const tracking = waybill.elements.find((e) => e.id === "tracking");
        const qr = waybill.elements.find((e) => e.id === "track-qr");
        assert.deepEqual(stdout.trim().split("\n").sort(), [`CODE-128:${tracking.content}`, `QR-Code:${qr.content}`].sort());
      } finally {
        await context.close();
      }
    });
  });
}
