// The printer's language and resolution in Chromium: a network printer connected for
// the first time is asked what it is (the ZPL virtual printer at 300 dpi answers ~HI),
// the connection dialog shows it, the designer draws at its resolution, and the user's
// own choice can be asked again with "Detect".
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { startVirtualPrinter } from "./support/virtualPrinter.mjs";
import { goTo, openStudio } from "./support/studio.mjs";
import { readStored } from "./support/storedData.mjs";

describe("printer language and resolution", () => {
  let dir;
  let studio;
  let zebra;
  let port;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-model-"));
    zebra = startVirtualPrinter(["--language", "zpl", "--dpi", "300"], dir);
    port = await zebra.port;
    studio = await openStudio();
  });

  after(async () => {
    await studio?.close();
    zebra?.child.kill("SIGTERM");
    await fs.rm(dir, { recursive: true, force: true });
  });

  test("a network printer connected for the first time is detected as ZPL at 300 dpi", async () => {
    const page = await studio.newPage("/settings");
    try {
      await page.getByLabel("Printer IP").fill("127.0.0.1");
      await page.getByLabel("Port", { exact: true }).fill(String(port));
      await page.getByRole("button", { name: "Connect", exact: true }).click();

      await goTo(page, "Printers & Hardware");
      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const dialog = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      const model = dialog.getByTestId("printer-model");
      await model.getByText("ZPL · 300 dpi", { exact: true }).waitFor();
      await model.getByText("Detected TARVIK-ZPL: ZPL · 300 dpi").waitFor();
      const stored = JSON.parse(await readStored(page, "tarvik_printer_last_device"));
      assert.equal(stored.language, "zpl");
      assert.equal(stored.dotsPerMm, 12);
      await dialog.getByRole("button", { name: "Done" }).click();

      await goTo(page, "Label Designer");
      await page.getByText(/ × .* mm \(300 DPI\)/).waitFor();
    } finally {
      await page.context().close();
    }
  });

  test("a choice by hand stays until Detect asks the printer again", async () => {
    const page = await studio.newPage("/settings");
    try {
      await page.getByLabel("Printer IP").fill("127.0.0.1");
      await page.getByLabel("Port", { exact: true }).fill(String(port));
      await page.getByRole("button", { name: "Connect", exact: true }).click();
      await goTo(page, "Printers & Hardware");
      const card = page.locator(".connected-card");
      await card.getByText("ZPL · 300 dpi", { exact: true }).waitFor();

      await card.getByLabel("Printer language").selectOption("tspl");
      await card.getByLabel("Printer resolution").selectOption("8");
      await card.getByText("TSPL · 203 dpi", { exact: true }).waitFor();
      // The choice is kept before the page goes away.
      for (let i = 0; i < 100; i++) {
        const stored = JSON.parse((await readStored(page, "tarvik_printer_last_device")) ?? "{}");
        if (stored.language === "tspl" && stored.dotsPerMm === 8 && stored.printerModelByHand) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      await page.reload();
      await page.locator(".connected-card").getByText("TSPL · 203 dpi", { exact: true }).waitFor();

      await page.locator(".connected-card").getByRole("button", { name: "Detect" }).click();
      await page.locator(".connected-card").getByText("ZPL · 300 dpi", { exact: true }).waitFor();
    } finally {
      await page.context().close();
    }
  });
});
