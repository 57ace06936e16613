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

// fontSize "4": printer font "3" doubled, a 48-dot cell; lines 76 dots apart.
const CELL = 48;
const STEP = 76;
// DejaVu Sans: ascent 1901 and descent 483 units fill the cell.
const BASELINE = (CELL * 1901) / 2384;
const X_MM = 4;
const Y_MM = 4;

const label = {
  name: "Scripts",
  size: { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  elements: [{ id: "t", type: "text", x: X_MM, y: Y_MM, content: "ПРИВЕТ\nТЕПЛО", fontSize: "4", bold: false, width: 40, height: 8, rotation: 0 }],
};

// Rows (page px from the page's top) holding dark pixels, within a band of the page.
async function inkRows(page, { x, y, w, h }) {
  return page.evaluate(
    ({ x, y, w, h }) => {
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
    },
    { x, y, w, h },
  );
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
      const x = X_MM * p;
      for (const line of [0, 1]) {
        const top = Y_MM * p + line * STEP * dot;
        const rows = await inkRows(page, { x, y: top, w: 40 * p, h: (STEP - 4) * dot });
        assert.ok(rows.length > 0, `line ${line} is drawn`);
        const inkTop = rows[0];
        const inkBottom = rows.at(-1) + 1;
        // Capitals stand on the baseline (О overshoots it by a fraction of a pixel).
        assert.ok(Math.abs(inkBottom - (top + BASELINE * dot)) <= 1.5, `line ${line}: ink ends at ${inkBottom}, baseline ${top + BASELINE * dot}`);
        // DejaVu's capitals are 1493 of the 2384 units the cell holds.
        const capHeight = (CELL * 1493) / 2384;
        assert.ok(Math.abs(inkBottom - inkTop - capHeight * dot) <= 2, `line ${line}: capitals ${inkBottom - inkTop} px high, expected ${capHeight * dot}`);
      }
    } finally {
      await page.context().close();
    }
  });
});
