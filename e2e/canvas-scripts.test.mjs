// Text in other scripts on the designer's canvas, in Chromium against `tarvik-print serve`:
// drawn in the bundled DejaVu Sans, as high as the printer's cell and on the baselines
// the host draws it on, read back from the canvas pixels.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { artifactsDir } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { PAGE_HELPERS, runWindow, startXvfb } from "./support/window.mjs";

// fontSize "4": printer font "3" doubled, a 48-dot cell; lines 76 dots apart.
const CELL = 48;
const STEP = 76;
const X_MM = 4;
const Y_MM = 4;

const label = {
  name: "Scripts",
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements: [{ id: "t", type: "text", x: X_MM, y: Y_MM, content: "ПРИВЕТ\nТЕПЛО", fontSize: "4", bold: false, width: 40, height: 8, rotation: 0 }],
};

// Rows (page px from the page's top) holding dark pixels, within a band of the page.
// Runs in the page.
function inkRowsInPage({ x, y, w, h }) {
  const layers = [...document.querySelectorAll(".label-page canvas")];
  const surface = document.querySelector(".label-surface");
  const ratio = layers[0].width / layers[0].clientWidth;
  const out = document.createElement("canvas");
  out.width = layers[0].width;
  out.height = layers[0].height;
  const ctx = out.getContext("2d");
  for (const layer of layers) ctx.drawImage(layer, 0, 0);
  const left = Math.round((x - surface.offsetLeft) * ratio);
  const top = Math.round((y - surface.offsetTop) * ratio);
  const width = Math.round(w * ratio);
  const height = Math.round(h * ratio);
  const data = ctx.getImageData(left, top, width, height).data;
  const rows = [];
  for (let r = 0; r < height; r++) {
    for (let c = 0; c < width; c++) {
      const i = (r * width + c) * 4;
      if (data[i] < 80 && data[i + 1] < 80 && data[i + 2] < 80 && data[i + 3] > 200) {
        rows.push((top + r) / ratio + surface.offsetTop);
        break;
      }
    }
  }
  return rows;
}

const inkRows = (page, band) => page.evaluate(inkRowsInPage, band);

// Where capitals in the bundled face must stand, in page px: DejaVu Sans's ascent (1901)
// and descent (483 units) fill the printer's cell.
function expected(cell, step, line, p) {
  const dot = p / 8;
  const top = Y_MM * p + line * step * dot;
  const ascent = (cell * 1901) / 2384;
  // Its capitals are 1493 units high.
  return { top, baseline: top + ascent * dot, capHeight: ((cell * 1493) / 2384) * dot };
}

function checkCapitals(rows, want, what) {
  assert.ok(rows.length > 0, `${what} is drawn`);
  const inkTop = rows[0];
  const inkBottom = rows.at(-1) + 1;
  // Capitals stand on the baseline (О overshoots it by a fraction of a pixel).
  assert.ok(Math.abs(inkBottom - want.baseline) <= 1.5, `${what}: ink ends at ${inkBottom}, baseline ${want.baseline}`);
  assert.ok(Math.abs(inkBottom - inkTop - want.capHeight) <= 2, `${what}: capitals ${inkBottom - inkTop} px high, expected ${want.capHeight}`);
}

describe("text in other scripts on the canvas", () => {
  let studio;
  let dir;

  before(async () => {
    studio = await openStudio();
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-scripts-"));
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  test("Cyrillic lines sit on the printed baselines, as high as the printed cell, in the bundled face", async () => {
    const file = path.join(dir, "scripts.json");
    await fs.writeFile(file, JSON.stringify(label));
    const page = await studio.newPage("/");
    try {
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Label Designer" }).click();
      await page.locator(".label-page canvas").first().waitFor();
      await page.locator('input[type="file"][accept=".json"]').setInputFiles(file);
      await page.waitForFunction(() => [...document.fonts].some((f) => f.family.includes("Tarvik DejaVu Sans") && f.status === "loaded"));
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
      await page.getByLabel("Label page").screenshot({ path: path.join(artifactsDir, "canvas-scripts.png") });

      const zoom = Number((await page.locator(".ribbon-zoom").textContent()).replace("%", "")) / 100;
      const p = 4 * zoom;
      const dot = p / 8;
      for (const line of [0, 1]) {
        const want = expected(CELL, STEP, line, p);
        const rows = await inkRows(page, { x: X_MM * p, y: want.top, w: 40 * p, h: (STEP - 4) * dot });
        checkCapitals(rows, want, `line ${line}`);
      }
    } finally {
      await page.context().close();
    }
  });
});

describe("text in other scripts in the studio window", () => {
  let xvfb;
  before(async () => {
    xvfb = await startXvfb();
  });
  after(async () => {
    await xvfb?.stop();
  });

  test("WebKitGTK draws the line in the bundled face on the printed baseline", async () => {
    const run = await runWindow({
      display: xvfb.display,
      script: `
        ${PAGE_HELPERS}
        await openDesigner();
        document.querySelector('button.palette-button[title="Add Text"]').click();
        await until(() => document.querySelector(".inspector label"), "inspector");
        set(labelled("Text Content"), "ПРИВЕТ", "input");
        set(labelled("Font Size"), "5", "change");
        await until(() => [...document.fonts].some((f) => f.family.includes("Tarvik DejaVu Sans") && f.status === "loaded"), "the bundled face");
        await frame(); await frame(); await frame();
        const zoom = Number(document.querySelector(".ribbon-zoom").textContent.replace("%", "")) / 100;
        const p = 4 * zoom;
        const inkRowsInPage = ${inkRowsInPage.toString()};
        return { p, rows: inkRowsInPage({ x: ${X_MM} * p, y: ${Y_MM} * p, w: 40 * p, h: 100 * p / 8 }) };`,
    });
    assert.equal(run.failure, null, run.stderr);
    assert.ok(run.result, run.stdout + run.stderr);
    // fontSize "5": printer font "4" doubled, a 64-dot cell.
    checkCapitals(run.result.rows, expected(64, 104, 0, run.result.p), "the window's line");
  });
});
