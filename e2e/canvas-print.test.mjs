// The designer's canvas against the printed label: for every built-in template, and a label
// of turned barcodes and QR codes, the canvas at 8 px per mm (one pixel per printer dot)
// and the dots render_document prints agree, allowing one dot either way.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { canvasInk, inkAgreement, pageAgreement, pngInk, readCanvasInk, readPngInk } from "./support/inkAgreement.mjs";
import { loadCatalogue } from "./support/templates.mjs";
import { PAGE_HELPERS, runWindow, startXvfb } from "./support/window.mjs";
import { repoDir, tarvikPrint } from "./support/paths.mjs";
import { openStudio, goTo } from "./support/studio.mjs";
import { clearStored } from "./support/storedData.mjs";

const run = promisify(execFile);
// Text in the canvas's own drawing agreed on under half of its ink; the printer's dots on the
// canvas agree all but for edges of a dot.
const MIN_F1 = 0.9;

async function catalogue() {
  const source = await fs.readFile(path.join(repoDir, "frontend", "src", "templates", "catalogue.ts"), "utf8");
  return [...source.matchAll(/^\s+name: (?:"([^"]+)"|'([^']+)'),$/gm)].map((m) => m[1] ?? m[2]);
}

function turnedCodes() {
  const elements = [];
  [0, 90, 180, 270].forEach((rotation, i) => {
    const x = 10 + i * 22;
    elements.push({ id: `b${i}`, type: "barcode", x: rotation === 90 || rotation === 180 ? x + 16 : x, y: rotation >= 180 ? 60 : 10, rotation, content: `TURN-${rotation}`, barcodeType: "CODE128", width: 40, height: 14, showText: true });
  });
  [10, 18, 30, 45].forEach((size, i) => {
    const rotation = [0, 90, 180, 270][i];
    const x = 5 + [0, 15, 45, 80][i];
    const at = rotation === 90 || rotation === 180 ? x + size : x;
    elements.push({ id: `q${i}`, type: "qrcode", x: at, y: rotation >= 180 ? 110 + size : 80, rotation, content: `https://example.com/${size}`, size, errorCorrection: "M" });
  });
  return { name: "Turned codes", size: { name: "101.6×152.4mm", width: 101.6, height: 152.4 }, elements };
}

describe("the canvas shows the printed dots", () => {
  let studio;
  let dir;
  const figures = [];

  before(async () => {
    studio = await openStudio();
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-canvas-"));
  });
  after(async () => {
    if (figures.length) console.log(`canvas against print (F1, one dot either way):\n${figures.map((f) => `  ${f}`).join("\n")}`);
    await studio?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  async function newPage(pathname) {
    await clearStored(studio.server);
    // Tall enough for a 4 x 6 label at 8 px per mm with the rulers and ribbon.
    const context = await studio.browser.newContext({ viewport: { width: 1800, height: 1700 } });
    const page = await context.newPage();
    await page.goto(new URL(pathname, studio.server.url).href);
    return page;
  }

  // The canvas at 200 % (8 px per mm), grid off, nothing selected, once every element's dots are in.
  async function compare(page, name, document) {
    while ((await page.locator(".ribbon-zoom").textContent()) !== "200%") {
      const now = Number((await page.locator(".ribbon-zoom").textContent()).replace("%", ""));
      await page.locator(`.designer-ribbon button[title="${now < 200 ? "Zoom In" : "Zoom Out"}"]`).click();
    }
    const grid = page.locator('.designer-ribbon button[title="Toggle Millimeter Drafting Grid"]');
    if ((await grid.getAttribute("aria-pressed")) === "true") await grid.click();
    await page.keyboard.press("Escape");
    // Settled: two reads a moment apart agree.
    let drawn = await canvasInk(page);
    for (let i = 0; i < 20; i++) {
      await page.waitForTimeout(300);
      const again = await canvasInk(page);
      const same = again.ink.every((v, k) => v === drawn.ink[k]);
      drawn = again;
      if (same && i > 0) break;
    }
    const { stdout } = await run(tarvikPrint, ["invoke", "render_document", JSON.stringify({ document })], { maxBuffer: 64 << 20 });
    const a = await page.evaluate(
      `(async () => { ${readCanvasInk}; ${readPngInk}; ${inkAgreement}; return (${pageAgreement})(${JSON.stringify(JSON.parse(stdout).png)}); })()`,
    );
    figures.push(`${name}: F1 ${a.f1.toFixed(3)} (precision ${a.precision.toFixed(3)}, recall ${a.recall.toFixed(3)}; ${a.printedInk} dots printed)`);
    return a;
  }

  test("every built-in template", async () => {
    const names = await catalogue();
    assert.ok(names.length >= 12, `the catalogue's templates are found (${names.length})`);
    const page = await newPage("/templates");
    try {
      for (const name of names) {
        await goTo(page, /^Templates & Library/);
        await page.getByRole("tab", { name: /Preset Templates/ }).click();
        await page.getByRole("article", { name, exact: true }).getByRole("button", { name: "Use Template" }).click();
        await page.waitForURL(/\/designer$/);
        const exported = await exportedLabel(page);
        const a = await compare(page, name, { size: exported.size, elements: exported.elements });
        assert.ok(a.printedInk > 0, `${name} prints something`);
        assert.ok(a.f1 >= MIN_F1, `${name}: F1 ${a.f1.toFixed(3)} below ${MIN_F1}`);
      }
    } finally {
      await page.context().close();
    }
  });

  test("turned barcodes and QR codes of several sizes", async () => {
    const page = await newPage("/designer");
    try {
      const file = path.join(dir, "turned.json");
      const label = turnedCodes();
      await fs.writeFile(file, JSON.stringify(label));
      const [chooser] = await Promise.all([
        page.waitForEvent("filechooser"),
        page.getByRole("button", { name: "Import label from JSON file" }).click(),
      ]);
      await chooser.setFiles(file);
      await page.getByText('Imported "Turned codes"!').waitFor();
      const exported = await exportedLabel(page);
      const a = await compare(page, "turned barcodes and QR codes", { size: exported.size, elements: exported.elements });
      assert.ok(a.f1 >= MIN_F1, `F1 ${a.f1.toFixed(3)} below ${MIN_F1}`);
    } finally {
      await page.context().close();
    }
  });

  test("a template in the studio window (WebKitGTK)", async () => {
    // Small enough to be seen whole at 200 % in the window's 1200 x 800.
    const t = (await loadCatalogue()).find((x) => x.name === "Compact Price Tag");
    const file = path.join(dir, "retail.json");
    await fs.writeFile(file, JSON.stringify({ name: t.name, size: t.size, elements: t.elements }));
    const xvfb = await startXvfb();
    try {
      const home = path.join(dir, "window-home");
      await fs.mkdir(home, { recursive: true });
      const result = await runWindow({
        display: xvfb.display,
        env: { HOME: home },
        args: [file],
        timeoutMs: 120000,
        script: `
          ${PAGE_HELPERS}
          ${readCanvasInk}
          ${readPngInk}
          ${inkAgreement}
          const button = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name || b.title === name);
          await until(() => button("Print Label (${t.elements.length})"), "the label handed over");
          const zoom = () => document.querySelector(".ribbon-zoom").textContent;
          while (zoom() !== "200%") {
            button(Number(zoom().replace("%", "")) < 200 ? "Zoom In" : "Zoom Out").click();
            await frame();
          }
          const grid = button("Toggle Millimeter Drafting Grid");
          if (grid.getAttribute("aria-pressed") === "true") grid.click();
          const stage = window.Konva.stages.find((s) => s.container().closest(".label-page"));
          document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
          await until(() => stage.find(".printed-dots").length >= ${t.elements.length}, "every element drawn from its dots");
          for (let i = 0; i < 10; i++) await frame();
          // The label as the designer holds it (opening snaps positions): what the print dialog renders.
          let held = null;
          const hostInvoke = window.invoke;
          window.invoke = (command, args) => {
            if (command === "render_document" && args.options) held = args.document;
            return hostInvoke(command, args);
          };
          button("Print Preview").click();
          await until(() => held, "the print dialog's rendering");
          window.invoke = hostInvoke;
          const rendered = await invoke("render_document", { document: held });
          return await (${pageAgreement})(rendered.png);`,
      });
      assert.equal(result.failure, null, result.stdout + result.stderr);
      const a = result.result;
      figures.push(`${t.name}, studio window: F1 ${a.f1.toFixed(3)} (precision ${a.precision.toFixed(3)}, recall ${a.recall.toFixed(3)}; ${a.printedInk} dots printed)`);
      assert.ok(a.printedInk > 0);
      assert.ok(a.f1 >= MIN_F1, `F1 ${a.f1.toFixed(3)} below ${MIN_F1}`);
    } finally {
      await xvfb.stop();
    }
  });

  // The label as the designer exports it.
  async function exportedLabel(page) {
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.locator('.designer-ribbon button[title="Export label as JSON file"]').click(),
    ]);
    const file = path.join(dir, `export-${Date.now()}.json`);
    await download.saveAs(file);
    return JSON.parse(await fs.readFile(file, "utf8"));
  }
});
