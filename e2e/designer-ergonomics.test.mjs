// Working with several elements at once, text over several lines, fit to window, and the
// filled, rounded, upright and white-on-black shapes, in Chromium against `tarvik-print serve`:
// the selection is read back from the inspector and the exported label, the text from the
// captured printer job, the shapes from the host's rendering of the label.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { at, canvasPixels, drag } from "./support/canvasPointer.mjs";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { clearStored, seedStored } from "./support/storedData.mjs";
import { openStudio } from "./support/studio.mjs";
import { jobLines } from "./support/tsplJob.mjs";

const SIZE = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const box = (id, x, y, width = 10, height = 6, more = {}) => ({ id, type: "box", x, y, width, height, thickness: 1, rotation: 0, ...more });

describe("designer ergonomics", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-ergonomics-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  async function designer() {
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", JSON.stringify(tcpDevice(printer.port)));
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await page.goto(new URL("/designer", studio.server.url).href);
    await page.locator(".label-page canvas").first().waitFor();
    return page;
  }

  async function importLabel(page, name, elements, size = SIZE) {
    const file = path.join(dir, `${name}.json`);
    await fs.writeFile(file, JSON.stringify({ name, size, elements }, null, 2));
    await page.locator('input[type="file"][accept=".json"]').setInputFiles(file);
    await page.getByText(`Imported "${name}"!`).waitFor();
  }

  async function exported(page) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Export label as JSON file" }).click()]);
    return JSON.parse(await fs.readFile(await download.path(), "utf8"));
  }

  const selectedHeader = (page) => page.locator(".inspector .properties-title");
  const ribbon = (page, tooltip) => page.locator(`.designer-ribbon button[title="${tooltip}"]`);

  async function clickAt(page, xMm, yMm, modifiers = []) {
    const p = await at(page, xMm, yMm);
    for (const key of modifiers) await page.keyboard.down(key);
    await page.mouse.click(p.x, p.y);
    for (const key of modifiers) await page.keyboard.up(key);
  }

  test("three elements selected by Shift+click, by a dragged box and by Ctrl+A; moved by an arrow, aligned left, exported", async () => {
    const page = await designer();
    try {
      await importLabel(page, "Three", [box("a", 4, 4), box("b", 20, 12), box("c", 36, 24)]);
      const centres = [[9, 7], [25, 15], [41, 27]];

      await clickAt(page, ...centres[0]);
      await clickAt(page, ...centres[1], ["Shift"]);
      await clickAt(page, ...centres[2], ["Shift"]);
      assert.equal(await selectedHeader(page).textContent(), "3 elements selected");
      await clickAt(page, ...centres[1], ["Control"]);
      assert.equal(await selectedHeader(page).textContent(), "2 elements selected");
      await page.keyboard.press("Escape");
      await page.getByText("Select an element on canvas to adjust its properties.").waitFor();

      // A box from the empty corner over all three.
      await drag(page, await at(page, 1.5, 1.5), 48 * 4, 30 * 4);
      assert.equal(await selectedHeader(page).textContent(), "3 elements selected");
      // A smaller one touches only the first two.
      await page.keyboard.press("Escape");
      await drag(page, await at(page, 1.5, 1.5), 20 * 4, 12 * 4);
      assert.equal(await selectedHeader(page).textContent(), "2 elements selected");

      await page.keyboard.press("Escape");
      await page.keyboard.press("Control+a");
      assert.equal(await selectedHeader(page).textContent(), "3 elements selected");
      // Snapping is on: one grid step of 2 mm.
      await page.keyboard.press("ArrowRight");
      await ribbon(page, "Align Left").click();
      const label = await exported(page);
      assert.deepEqual(
        label.elements.map((e) => [e.x, e.y]),
        [[6, 4], [6, 12], [6, 24]],
      );
      // One undo step for the alignment, one for the arrow.
      await ribbon(page, "Undo (Ctrl+Z)").click();
      assert.deepEqual((await exported(page)).elements.map((e) => e.x), [6, 22, 38]);
      await ribbon(page, "Undo (Ctrl+Z)").click();
      assert.deepEqual((await exported(page)).elements.map((e) => e.x), [4, 20, 36]);

      // Dragging one of the selected moves all three as one step. 5 mm right and 2 mm down would put
      // the block (4..46 x 4..30 mm) 1 mm short of the label's centre both ways: the guides catch it there.
      await drag(page, await at(page, 25, 15), 5 * 4, 2 * 4);
      assert.deepEqual((await exported(page)).elements.map((e) => [e.x, e.y]), [[8, 7], [24, 15], [40, 27]]);
      await ribbon(page, "Undo (Ctrl+Z)").click();
      assert.deepEqual((await exported(page)).elements.map((e) => [e.x, e.y]), [[4, 4], [20, 12], [36, 24]]);
    } finally {
      await page.context().close();
    }
  });

  test("a three-line text typed with Enter prints three TEXT lines; Ctrl+Enter leaves the field", async () => {
    const page = await designer();
    try {
      await page.locator('button.palette-button[title="Add Text"]').click();
      const content = page.locator(".inspector").getByLabel("Text Content");
      await content.fill("");
      await content.pressSequentially("Ship to");
      await content.press("Enter");
      await content.pressSequentially("Jane Doe");
      await content.press("Enter");
      await content.pressSequentially("12 High St");
      await content.press("Control+Enter");
      assert.equal(await page.evaluate(() => document.activeElement?.tagName), "BODY");

      await page.getByRole("button", { name: "Print Label (1)" }).click();
      const before = printedJobs(printer).length;
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)").waitFor();
      const texts = jobLines(await nextJob(printer, before))
        .map((l) => l.text)
        .filter((t) => t.startsWith("TEXT "));
      assert.deepEqual(texts, ['TEXT 32,32,"3",0,1,1,"Ship to"', 'TEXT 32,62,"3",0,1,1,"Jane Doe"', 'TEXT 32,92,"3",0,1,1,"12 High St"']);
    } finally {
      await page.context().close();
    }
  });

  test("Fit to window makes the label fill the view, at any size; Ctrl+0 does the same; Ctrl + wheel zooms about the pointer", async () => {
    const page = await designer();
    try {
      const fits = async () =>
        page.evaluate(() => {
          const area = document.querySelector(".designer-workspace");
          const label = document.querySelector(".label-page").getBoundingClientRect();
          return {
            scrolls: area.scrollWidth > area.clientWidth || area.scrollHeight > area.clientHeight,
            across: label.width / area.clientWidth,
            down: label.height / area.clientHeight,
          };
        });
      for (const size of [SIZE, { name: "Custom", width: 100, height: 150 }, { name: "Custom", width: 20, height: 10 }]) {
        await importLabel(page, `Fit ${size.width}`, [box("a", 2, 2)], size);
        await ribbon(page, "Fit to window (Ctrl+0)").click();
        const f = await fits();
        assert.equal(f.scrolls, false, JSON.stringify(f));
        assert.ok(Math.max(f.across, f.down) > 0.7, `the label fills the view: ${JSON.stringify(f)}`);
      }
      await page.locator(".ribbon-zoom").click();
      await page.getByRole("button", { name: "Reset to 100%" }).click();
      await page.keyboard.press("Control+0");
      assert.notEqual(await page.locator(".ribbon-zoom").textContent(), "100%");
      assert.ok(Math.max((await fits()).across, (await fits()).down) > 0.7);

      // Ctrl + wheel zooms about the pointer: the label's point under it stays under it (on a page
      // larger than the view, which can scroll to keep it there).
      await importLabel(page, "Wheel", [box("a", 2, 2)], { name: "Custom", width: 100, height: 150 });
      await page.getByRole("button", { name: "Reset to 100%" }).click();
      for (let i = 0; i < 4; i++) await ribbon(page, "Zoom In").click();
      const area = await page.locator(".designer-workspace").boundingBox();
      await page.evaluate(() => {
        const a = document.querySelector(".designer-workspace");
        a.scrollLeft = 200;
        a.scrollTop = 300;
      });
      const pointer = { x: area.x + area.width / 2, y: area.y + area.height / 2 };
      const before = await page.locator(".label-page").boundingBox();
      const mm = { x: (pointer.x - before.x) / 10, y: (pointer.y - before.y) / 10 };
      await page.mouse.move(pointer.x, pointer.y);
      await page.keyboard.down("Control");
      for (let i = 0; i < 3; i++) await page.mouse.wheel(0, -100);
      await page.keyboard.up("Control");
      await page.locator(".ribbon-zoom").filter({ hasText: "333%" }).waitFor();
      const after = await at(page, mm.x, mm.y);
      assert.ok(Math.abs(after.x - pointer.x) <= 2 && Math.abs(after.y - pointer.y) <= 2, `${JSON.stringify(after)} stays at ${JSON.stringify(pointer)}`);
    } finally {
      await page.context().close();
    }
  });

  test("a filled and a rounded box, an upright line and white-on-black text, set in the inspector, print as drawn", async () => {
    const page = await designer();
    try {
      await importLabel(page, "Shapes", [
        box("filled", 2, 2, 16, 10),
        box("rounded", 22, 2, 16, 10, { thickness: 4 }),
        { id: "line", type: "line", x: 44, y: 2, width: 20, thickness: 2, rotation: 0 },
        { id: "text", type: "text", x: 2, y: 20, content: "HELLO", fontSize: "3", bold: false, width: 30, height: 6, rotation: 0 },
      ]);
      const inspector = page.locator(".inspector");
      await clickAt(page, 10, 7);
      await inspector.getByLabel("Filled (solid black)").check();
      await clickAt(page, 30, 7);
      await inspector.getByLabel("Corner Radius (mm)").fill("3");
      await clickAt(page, 50, 2);
      await inspector.getByLabel("Rotation (°)").fill("90");
      await clickAt(page, 4, 21);
      await inspector.getByLabel("White on Black").check();

      // The canvas draws them so too (at 100 %, 4 px per mm, nothing selected).
      await page.keyboard.press("Escape");
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
      const darkShare = async (rect) => {
        const data = await canvasPixels(page, rect);
        let dark = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] < 80 && data[i + 1] < 80 && data[i + 2] < 80) dark++;
        return dark / (data.length / 4);
      };
      assert.ok((await darkShare({ x: 12, y: 12, w: 56, h: 32 })) > 0.95, "the filled box is solid on the canvas");
      assert.ok((await darkShare({ x: 88, y: 8, w: 2, h: 2 })) < 0.1, "the rounded box's corner is cut on the canvas");
      assert.ok((await darkShare({ x: 120, y: 8, w: 8, h: 2 })) > 0.5, "its top side is drawn");
      assert.ok((await darkShare({ x: 176, y: 12, w: 2, h: 72 })) > 0.9, "the line runs down on the canvas, right of its x as it prints");
      assert.ok((await darkShare({ x: 190, y: 7, w: 40, h: 2 })) < 0.1, "and not across");
      // The last change's printed dots may still be on their way from the host.
      let reversed = 0;
      for (const until = Date.now() + 5000; Date.now() < until; await new Promise((r) => setTimeout(r, 100))) {
        reversed = await darkShare({ x: 8, y: 80, w: 120, h: 24 });
        if (reversed > 0.6) break;
      }
      assert.ok(reversed > 0.6 && reversed < 1, `white text on black on the canvas: ${reversed}`);

      const label = await exported(page);
      const byType = (t, n = 0) => label.elements.filter((e) => e.type === t)[n];
      assert.equal(byType("box", 0).fill, true);
      assert.equal(byType("box", 1).radius, 3);
      assert.equal(byType("line").rotation, 90);
      assert.equal(byType("text").reverse, true);

      const dots = await page.evaluate(async (document) => {
        const label = await invoke("render_document", { document, options: null });
        const image = new Image();
        image.src = `data:image/png;base64,${label.png}`;
        await image.decode();
        const c = Object.assign(window.document.createElement("canvas"), { width: image.width, height: image.height });
        const ctx = c.getContext("2d");
        ctx.drawImage(image, 0, 0);
        const data = ctx.getImageData(0, 0, c.width, c.height).data;
        const black = (x, y) => data[(y * c.width + x) * 4] < 128;
        const share = (x0, y0, x1, y1) => {
          let n = 0;
          for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) n += black(x, y) ? 1 : 0;
          return n / ((x1 - x0) * (y1 - y0));
        };
        return {
          diagnostics: label.diagnostics,
          filled: share(16, 16, 144, 96),
          roundedCorner: black(176, 16),
          roundedTop: black(240, 16),
          roundedInside: black(240, 56),
          lineDown: share(352, 16, 356, 176),
          lineAcross: black(400, 17),
          reversedBox: share(16, 160, 256, 208),
          reversedFarCorner: black(250, 205),
          aboveReversed: black(100, 150),
        };
      }, { size: label.size, elements: label.elements });
      assert.deepEqual(dots.diagnostics, []);
      assert.equal(dots.filled, 1, "the filled box is solid");
      assert.equal(dots.roundedCorner, false, "the rounded box's corner is cut");
      assert.equal(dots.roundedTop, true);
      assert.equal(dots.roundedInside, false, "the rounded box stays hollow");
      assert.equal(dots.lineDown, 1, "the line runs down");
      assert.equal(dots.lineAcross, false, "and not across");
      assert.ok(dots.reversedBox > 0.8 && dots.reversedBox < 1, `white text in a black box: ${dots.reversedBox}`);
      assert.equal(dots.reversedFarCorner, true);
      assert.equal(dots.aboveReversed, false);
    } finally {
      await page.context().close();
    }
  });
});
