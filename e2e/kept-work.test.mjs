// Nothing surprises a user, in Chromium against `tarvik-print serve`: the label
// being designed survives a reload and a restart of the server on the same data
// folder; "Use Template" is undone in one step; Settings → Connect tells a bad
// address, a closed port and a host name apart, and the sidebar follows what the
// probe found; a label file given to "Restore File" is refused.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { launchChromium } from "./support/browser.mjs";
import { closedPort, startCapturePrinter } from "./support/capture.mjs";
import { textInBoxLabel } from "./support/labelFile.mjs";
import { startServe } from "./support/server.mjs";
import { readStored } from "./support/storedData.mjs";
import { goTo } from "./support/studio.mjs";

const palette = (page, tooltip) => page.locator(`button.palette-button[title="${tooltip}"]`);
const layersTab = (page) => page.getByRole("tab", { name: /^Layers \(\d+\)$/ });
const cardStatus = (page) => page.getByTestId("printer-card-status");

// The draft is written within a second of a change; wait until the file holds `count` elements.
async function draftHolds(page, count) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const text = await readStored(page, "tarvik_designer_draft");
    const draft = text ? JSON.parse(text) : null;
    if (draft && draft.elements.length === count) return draft;
    if (Date.now() > deadline) throw new Error(`the draft holds ${draft?.elements.length ?? "nothing"}, not ${count}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe("work is never lost and no printer is called ready before a probe reached it", () => {
  let home;
  let server;
  let browser;
  let printer;

  before(async () => {
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-kept-"));
    server = await startServe({ env: { XDG_DATA_HOME: path.join(home, "data") } });
    browser = await launchChromium();
    printer = await startCapturePrinter();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
    await printer?.close();
    if (home) await fs.rm(home, { recursive: true, force: true });
  });

  const open = async (where = "/designer") => {
    const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await page.goto(new URL(where, server.url).href);
    await page.locator(".app-shell").waitFor();
    return page;
  };

  test("a design survives a reload and a restart of serve on the same data folder", async () => {
    let page = await open();
    await palette(page, "Add Text").click();
    await palette(page, "Add Rectangle Box").click();
    await layersTab(page).filter({ hasText: "Layers (2)" }).waitFor();
    const kept = await draftHolds(page, 2);
    await page.reload();
    await page.getByRole("button", { name: "Print Label (2)" }).waitFor();

    await page.context().close();
    await server.stop();
    server = await startServe({ env: { XDG_DATA_HOME: path.join(home, "data") } });
    page = await open();
    await page.getByRole("button", { name: "Print Label (2)" }).waitFor();
    const again = JSON.parse(await readStored(page, "tarvik_designer_draft"));
    assert.deepEqual(again.elements, kept.elements);
    await page.context().close();
  });

  test("Use Template replaces the design with a toast, and its Undo brings the design back", async () => {
    const page = await open();
    await page.getByRole("button", { name: "Print Label (2)" }).waitFor();
    await goTo(page, /^Templates & Library/);
    await page.getByRole("tab", { name: /Preset Templates/ }).click();
    await page.getByRole("article", { name: "Retail SKU & Barcode" }).getByRole("button", { name: "Use Template" }).click();
    await page.waitForURL(/\/designer$/);
    const toast = page.getByTestId("replaced-toast");
    await toast.getByText('Template "Retail SKU & Barcode" replaced your design').waitFor();
    await page.getByRole("button", { name: "Print Label (5)" }).waitFor();
    await draftHolds(page, 5);
    await toast.getByRole("button", { name: "Undo" }).click();
    await page.getByRole("button", { name: "Print Label (2)" }).waitFor();
    await draftHolds(page, 2);
    await page.context().close();
  });

  test("Settings → Connect: a bad address is refused, a closed port is added but offline, localhost reaches the printer", async () => {
    const page = await open("/settings");
    const address = page.getByLabel("Printer IP");
    const port = page.getByLabel("Port", { exact: true });
    const result = page.getByTestId("network-result");
    const connect = page.getByRole("button", { name: "Connect", exact: true });

    await address.fill("999.1.1.1");
    await connect.click();
    await result.getByText("999.1.1.1 is not an IP address or a host name").waitFor();
    assert.equal(await page.getByText("No printer connected").count(), 1);

    const closed = await closedPort();
    await address.fill("127.0.0.1");
    await port.fill(String(closed));
    await connect.click();
    await result.getByText(`Could not reach the printer at 127.0.0.1:${closed}: Connection refused`).waitFor();
    await page.getByText(`Added Network Printer (127.0.0.1:${closed}); it did not answer`).waitFor();
    await cardStatus(page).getByText("TCP Network • Offline").waitFor();

    await address.fill("localhost");
    await port.fill(String(printer.port));
    await connect.click();
    await result.getByText(`Successfully reached printer at localhost:${printer.port}!`).waitFor();
    await cardStatus(page).getByText("TCP Network • Ready").waitFor();
    const remembered = JSON.parse(await readStored(page, "tarvik_printer_last_device"));
    assert.equal(remembered.id, `tcp-localhost-${printer.port}`);
    assert.equal(remembered.ip, "localhost");
    await page.context().close();
  });

  test("a label file given to Restore File is refused and changes nothing", async () => {
    const page = await open("/settings");
    const before = await readStored(page, "tarvik_desktop_app_settings");
    const labels = await readStored(page, "tarvik_saved_custom_labels");
    const dialogs = [];
    page.on("dialog", (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await page.getByTestId("restore-file").setInputFiles({
      name: "shelf.json",
      mimeType: "application/json",
      buffer: Buffer.from(JSON.stringify(textInBoxLabel("Shelf", "A-12"))),
    });
    const deadline = Date.now() + 5000;
    while (dialogs.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.deepEqual(dialogs, ["This file is not a Tarvik Print backup. Open it in the Label Designer with Import instead."]);
    assert.equal(await readStored(page, "tarvik_desktop_app_settings"), before);
    assert.equal(await readStored(page, "tarvik_saved_custom_labels"), labels);
    await page.context().close();
  });
});
