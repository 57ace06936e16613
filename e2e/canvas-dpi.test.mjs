// The canvas at the printer's resolution, in Chromium: a ZPL printer at 300 dpi (the virtual
// printer) connected in the connection dialog is shown as "ZPL · 300 dpi", and the designer
// then draws every element from its dots at 12 per mm: a 20 mm box is 240 dots and still
// 20 mm on the canvas, and the QR code on the canvas decodes.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { canvasInk } from "./support/inkAgreement.mjs";
import { startVirtualPrinter } from "./support/virtualPrinter.mjs";
import { clearStored, writeStored } from "./support/storedData.mjs";
import { goTo } from "./support/studio.mjs";
import { launchChromium } from "./support/browser.mjs";
import { startServe } from "./support/server.mjs";

const run = promisify(execFile);
const QR_TEXT = "https://example.com/at-300-dpi";
const LABEL = {
  size: { name: "60 x 40", width: 60, height: 40 },
  elements: [
    { id: "box", type: "box", x: 5, y: 5, width: 20, height: 10, thickness: 1, rotation: 0 },
    { id: "qr", type: "qrcode", x: 32, y: 5, rotation: 0, content: QR_TEXT, size: 24, errorCorrection: "M" },
  ],
  sourceLabelId: null,
};

// A PNG's width and height from its header.
function pngSize(base64) {
  const bytes = Buffer.from(base64, "base64");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The ink's bounding box on the canvas within the rectangle [x0, x1) x [y0, y1) of canvas px.
function inkBox({ width, ink }, x0, y0, x1, y1) {
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      if (!ink[y * width + x]) continue;
      left = Math.min(left, x);
      right = Math.max(right, x + 1);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y + 1);
    }
  }
  return { width: right - left, height: bottom - top };
}

describe("the designer draws at the printer's resolution", () => {
  let dir;
  let server;
  let browser;
  let zebra;
  let port;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-dpi-"));
    zebra = startVirtualPrinter(["--language", "zpl", "--dpi", "300"], dir);
    port = await zebra.port;
    server = await startServe();
    browser = await launchChromium();
  });

  after(async () => {
    await browser?.close();
    await server?.stop();
    zebra?.child.kill("SIGTERM");
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("a ZPL printer at 300 dpi connected in the dialog: the canvas draws its dots at 12 per mm", async () => {
    await clearStored(server);
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    const answers = [];
    page.on("response", async (response) => {
      if (!response.url().endsWith("/invoke")) return;
      const request = response.request().postDataJSON();
      if (request?.cmd !== "render_elements") return;
      // The host answers {"ok": value} or {"error": text}.
      const answer = await response.json().catch(() => null);
      answers.push({ args: request.args, body: answer?.ok ?? null, error: answer?.error ?? null });
    });
    try {
      await page.goto(new URL("/", server.url).href);
      await goTo(page, "Printers & Hardware");
      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const dialog = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      const network = dialog.getByRole("region", { name: "Network printer" });
      await network.getByLabel("Printer IP").fill("127.0.0.1");
      await network.getByLabel("Port", { exact: true }).fill(String(port));
      await network.getByRole("button", { name: "Connect", exact: true }).click();
      await dialog.getByTestId("printer-model").getByText("ZPL · 300 dpi", { exact: true }).waitFor();
      await dialog.getByRole("button", { name: "Done" }).click();

      // The label to draw, opened as the designer opens its kept draft.
      await writeStored(page, "tarvik_designer_draft", JSON.stringify(LABEL));
      await page.goto(new URL("/designer", server.url).href);
      await page.getByText("60 × 40 mm (300 DPI)", { exact: false }).waitFor();

      // 200 %: 8 canvas px per mm, so a 300 dpi dot is two thirds of a pixel.
      while ((await page.locator(".ribbon-zoom").textContent()) !== "200%") {
        const now = Number((await page.locator(".ribbon-zoom").textContent()).replace("%", ""));
        await page.locator(`.designer-ribbon button[title="${now < 200 ? "Zoom In" : "Zoom Out"}"]`).click();
      }
      const grid = page.locator('.designer-ribbon button[title="Toggle Millimeter Drafting Grid"]');
      if ((await grid.getAttribute("aria-pressed")) === "true") await grid.click();
      await page.keyboard.press("Escape");
      const dotsIn = await page
        .waitForFunction(
          () => window.Konva?.stages.find((s) => s.container().closest(".label-page"))?.find(".printed-dots").length >= 2,
          null,
          { timeout: 20000 },
        )
        .then(
          () => true,
          () => false,
        );
      const said = JSON.stringify(answers.map((a) => a.error ?? a.body));
      assert.ok(dotsIn, `every element drawn from its dots; the host answered ${said}`);
      const drawn = answers.filter((a) => a.body?.elements?.some((e) => e.id === "box"));
      assert.ok(drawn.length > 0, `the canvas asked for the box's dots: ${said}`);
      const last = drawn.at(-1);
      assert.deepEqual(last.args.printer, { language: "zpl", dotsPerMm: 12 });
      assert.equal(last.body.dotsPerMm, 12);
      const box = last.body.elements.find((e) => e.id === "box");
      assert.deepEqual({ width: box.width, height: box.height }, { width: 240, height: 120 });
      assert.deepEqual(pngSize(box.png), { width: 240, height: 120 });

      // Each dot 1/12 mm on the canvas: the box is 20 x 10 mm, 160 x 80 px at 200 %.
      let ink = await canvasInk(page);
      for (let i = 0; i < 20; i++) {
        await page.waitForTimeout(200);
        const again = await canvasInk(page);
        const same = again.ink.every((v, k) => v === ink.ink[k]);
        ink = again;
        if (same) break;
      }
      const p = ink.width / LABEL.size.width;
      assert.equal(p, 8);
      const boxInk = inkBox(ink, 4 * p, 4 * p, 26 * p, 16 * p);
      assert.ok(Math.abs(boxInk.width - 160) <= 1 && Math.abs(boxInk.height - 80) <= 1, JSON.stringify(boxInk));

      const shot = path.join(dir, "canvas.png");
      await page.locator(".label-page").screenshot({ path: shot });
      const { stdout } = await run("zbarimg", ["--quiet", "--raw", shot]);
      assert.equal(stdout.trim(), QR_TEXT);
    } finally {
      await context.close();
    }
  });
});
