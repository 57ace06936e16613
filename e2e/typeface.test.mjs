// Text in a typeface, in Chromium against `tarvik-print serve` with a loopback TCP capture
// printer: chosen in the inspector, printed as pictures the OCR reads back, drawn on the canvas
// where the host draws it, and a family this machine lacks named in the designer and the print dialog.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { nextJob, printedJobs, startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { artifactsDir } from "./support/paths.mjs";
import { clearStored, readStored, seedStored } from "./support/storedData.mjs";
import { openStudio } from "./support/studio.mjs";
import { PAGE_HELPERS, runWindow, startXvfb } from "./support/window.mjs";
import { jobLines } from "./support/tsplJob.mjs";

const run = promisify(execFile);

const SIZE = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const MISSING_NOTE = "“Foo Sans” is not installed here; it prints in DejaVu Sans.";

// Runs in the page. The lines of ink in a band of an RGBA picture: runs of rows holding
// dark pixels, each with its first and last dark row and column, in the picture's pixels.
function inkLinesIn(data, width, band) {
  const dark = (x, y) => {
    const i = (y * width + x) * 4;
    return data[i] < 80 && data[i + 1] < 80 && data[i + 2] < 80 && data[i + 3] > 200;
  };
  const lines = [];
  let line = null;
  for (let y = band.top; y < band.bottom; y++) {
    let left = -1;
    let right = -1;
    for (let x = band.left; x < band.right; x++) {
      if (!dark(x, y)) continue;
      if (left < 0) left = x;
      right = x;
    }
    if (left < 0) {
      if (line) lines.push(line);
      line = null;
      continue;
    }
    if (!line) line = { top: y, bottom: y + 1, left, right: right + 1 };
    line.bottom = y + 1;
    line.left = Math.min(line.left, left);
    line.right = Math.max(line.right, right + 1);
  }
  if (line) lines.push(line);
  return lines;
}

// Runs in the page: the ink lines the canvas shows in a band given in page px, in page px.
function canvasInkLines([band, inkLinesSource]) {
  const inkLines = new Function(`return (${inkLinesSource})`)();
  const layers = [...document.querySelectorAll(".label-page canvas")];
  const surface = document.querySelector(".label-surface");
  const ratio = layers[0].width / layers[0].clientWidth;
  const out = document.createElement("canvas");
  out.width = layers[0].width;
  out.height = layers[0].height;
  const ctx = out.getContext("2d");
  for (const layer of layers) ctx.drawImage(layer, 0, 0);
  const data = ctx.getImageData(0, 0, out.width, out.height).data;
  const toCanvas = (v, offset) => Math.round((v - offset) * ratio);
  const lines = inkLines(data, out.width, {
    left: Math.max(0, toCanvas(band.left, surface.offsetLeft)),
    right: Math.min(out.width, toCanvas(band.right, surface.offsetLeft)),
    top: Math.max(0, toCanvas(band.top, surface.offsetTop)),
    bottom: Math.min(out.height, toCanvas(band.bottom, surface.offsetTop)),
  });
  return lines.map((l) => ({
    top: l.top / ratio + surface.offsetTop,
    bottom: l.bottom / ratio + surface.offsetTop,
    left: l.left / ratio + surface.offsetLeft,
    right: l.right / ratio + surface.offsetLeft,
  }));
}

// Runs in the page: the host's rendering of `document`, its PNG and its ink lines in dots.
async function hostInkLines([document, inkLinesSource]) {
  const inkLines = new Function(`return (${inkLinesSource})`)();
  const label = await invoke("render_document", { document, options: null });
  const image = new Image();
  image.src = `data:image/png;base64,${label.png}`;
  await image.decode();
  const c = Object.assign(window.document.createElement("canvas"), { width: image.width, height: image.height });
  const ctx = c.getContext("2d");
  ctx.drawImage(image, 0, 0);
  const data = ctx.getImageData(0, 0, c.width, c.height).data;
  return {
    png: label.png,
    missingFonts: label.missingFonts,
    lines: inkLines(data, c.width, { left: 0, right: c.width, top: 0, bottom: c.height }),
  };
}

const hostLines = (page, document) => page.evaluate(hostInkLines, [document, inkLinesIn.toString()]);
const canvasLines = (page, band) => page.evaluate(canvasInkLines, [band, inkLinesIn.toString()]);

async function ocr(png, file) {
  await fs.writeFile(file, Buffer.from(png, "base64"));
  const { stdout } = await run("tesseract", [file, "stdout", "-l", "eng", "--psm", "7"]);
  return stdout.replace(/\s+/g, " ").trim();
}

describe("text in a typeface", () => {
  let studio;
  let printer;
  let dir;

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-typeface-"));
    studio = await openStudio();
    printer = await startCapturePrinter();
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    await printer?.close();
    if (dir) await fs.rm(dir, { recursive: true, force: true });
  });

  // The designer with the capture printer connected and nothing else stored.
  async function designer() {
    await clearStored(studio.server);
    await seedStored(studio.server, "tarvik_printer_last_device", JSON.stringify(tcpDevice(printer.port)));
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    await page.goto(new URL("/designer", studio.server.url).href);
    await page.getByRole("button", { name: "Print Label (0)" }).waitFor();
    return page;
  }

  async function importLabel(page, name, elements) {
    const file = path.join(dir, `${name}.json`);
    await fs.writeFile(file, JSON.stringify({ name, size: SIZE, elements }, null, 2));
    await page.locator('input[type="file"][accept=".json"]').setInputFiles(file);
    await page.getByText(`Imported "${name}"!`).waitFor();
  }

  // Faces load when first asked for; the canvas draws again once they have.
  async function settled(page, family) {
    await page.waitForFunction((f) => document.fonts.check(`16px "${f}"`), family === "Work Sans" ? "Work Sans" : "Tarvik DejaVu Sans");
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  }

  const pxPerMm = async (page) => (4 * Number((await page.locator(".ribbon-zoom").textContent()).replace("%", ""))) / 100;

  test("chosen in the inspector, it prints as pictures, with no printer-font line, and reads back", async () => {
    const page = await designer();
    try {
      await page.locator('button.palette-button[title="Add Text"]').click();
      const inspector = page.locator(".inspector");
      await inspector.getByLabel("Text Content").fill("Quick Brown Fox");
      const typeface = inspector.getByLabel("Typeface");
      const offered = await typeface.locator("option").allTextContents();
      assert.deepEqual(offered.slice(0, 3), ["Printer font", "DejaVu Sans", "Work Sans"], offered.join(", "));
      await typeface.selectOption("DejaVu Sans");
      await inspector.getByLabel("Size (pt)").fill("16");
      await inspector.getByRole("button", { name: "Align centre" }).click();
      await inspector.getByLabel("Width (mm)", { exact: true }).fill("50");
      assert.equal(await inspector.getByLabel("Font Size").count(), 0, "the printer's sizes make way for points");

      await page.getByRole("button", { name: "Print Label (1)" }).click();
      const before = printedJobs(printer).length;
      const dialog = page.getByRole("dialog", { name: "Print Label" });
      await dialog.getByRole("button", { name: "Print Now" }).click();
      await dialog.getByText("Label printed successfully! (1 copies)").waitFor().catch(async (e) => {
        throw new Error(`${e.message}\n${await dialog.innerText()}`);
      });
      const lines = jobLines(await nextJob(printer, before));
      assert.ok(lines.some((l) => l.bitmap), lines.map((l) => l.text).join("\n"));
      assert.ok(!lines.some((l) => l.text.startsWith("TEXT ")), `no TEXT line:\n${lines.map((l) => l.text).join("\n")}`);

      const [entry] = JSON.parse((await readStored(page, "tarvik_print_job_history")) ?? "[]");
      const [element] = entry.document.elements;
      assert.deepEqual(
        { fontFamily: element.fontFamily, fontSizePt: element.fontSizePt, align: element.align, width: element.width },
        { fontFamily: "DejaVu Sans", fontSizePt: 16, align: "center", width: 50 },
      );

      const host = await hostLines(page, entry.document);
      assert.equal(await ocr(host.png, path.join(artifactsDir, "typeface-print.png")), "Quick Brown Fox");
      // Centred in its 50 mm box: as much room left of the ink as right of it (in dots).
      assert.equal(host.lines.length, 1);
      const [ink] = host.lines;
      const boxLeft = element.x * 8;
      const boxRight = (element.x + 50) * 8;
      assert.ok(Math.abs(ink.left - boxLeft - (boxRight - ink.right)) <= 6, `ink ${ink.left}..${ink.right} in box ${boxLeft}..${boxRight}`);
    } finally {
      await page.context().close();
    }
  });

  for (const [family, drawnIn] of [
    ["DejaVu Sans", "DejaVu Sans"],
    ["Work Sans", "Work Sans"],
    ["Foo Sans", "DejaVu Sans"],
  ]) {
    test(`the canvas draws ${family} where the host prints it: wrapped lines, baselines, widths`, async () => {
      const page = await designer();
      try {
        const element = {
          id: "t",
          type: "text",
          x: 4,
          y: 4,
          rotation: 0,
          content: "HELLO TYPE FACE",
          fontSize: "3",
          bold: false,
          width: 30,
          height: 20,
          fontFamily: family,
          fontSizePt: 18,
          align: "right",
        };
        await importLabel(page, "Faces", [element]);
        const p = await pxPerMm(page);
        // Nothing selected: the frame's handles would sit on the ink.
        await page.getByLabel("Label page").click({ position: { x: 55 * p, y: 38 * p } });
        await settled(page, drawnIn);
        await page.getByLabel("Label page").screenshot({ path: path.join(artifactsDir, `typeface-canvas-${family.replace(/ /g, "-")}.png`) });
        // At (4, 4) the import's snapping leaves it where it is.
        const document = { size: SIZE, elements: [element] };

        const host = await hostLines(page, document);
        const drawn = await canvasLines(page, { left: 0, right: SIZE.width * p, top: 0, bottom: SIZE.height * p });
        const hostPx = host.lines.map((l) => ({ top: (l.top * p) / 8, bottom: (l.bottom * p) / 8, left: (l.left * p) / 8, right: (l.right * p) / 8 }));
        const show = JSON.stringify({ p, hostPx, drawn });
        assert.equal(host.lines.length, 3, `the host wraps to three lines: ${show}`);
        assert.equal(drawn.length, 3, `the canvas wraps to three lines: ${show}`);
        for (let i = 0; i < 3; i++) {
          // Capitals stand on the baseline; each line ends at the box's right edge.
          assert.ok(Math.abs(drawn[i].bottom - hostPx[i].bottom) <= 2, `line ${i} baseline: ${show}`);
          assert.ok(Math.abs(drawn[i].right - hostPx[i].right) <= 3, `line ${i} right end: ${show}`);
          const width = hostPx[i].right - hostPx[i].left;
          assert.ok(Math.abs(drawn[i].right - drawn[i].left - width) <= Math.max(3, width * 0.04), `line ${i} width: ${show}`);
        }
        if (family === "Foo Sans") assert.deepEqual(host.missingFonts, ["Foo Sans"]);
        else assert.deepEqual(host.missingFonts ?? [], []);
      } finally {
        await page.context().close();
      }
    });
  }

  test("a turned text turns as a block about its corner, where the host turns it", async () => {
    const page = await designer();
    try {
      const element = { id: "t", type: "text", x: 30, y: 4, rotation: 90, content: "HELLO TYPE", fontSize: "3", bold: false, width: 30, height: 16, fontFamily: "DejaVu Sans", fontSizePt: 14, align: "center" };
      await importLabel(page, "Turned", [element]);
      const p = await pxPerMm(page);
      await page.getByLabel("Label page").click({ position: { x: 55 * p, y: 38 * p } });
      await settled(page, "DejaVu Sans");
      const bounds = (lines) => ({
        top: Math.min(...lines.map((l) => l.top)),
        bottom: Math.max(...lines.map((l) => l.bottom)),
        left: Math.min(...lines.map((l) => l.left)),
        right: Math.max(...lines.map((l) => l.right)),
      });
      const drawn = bounds(await canvasLines(page, { left: 0, right: SIZE.width * p, top: 0, bottom: SIZE.height * p }));
      const hostDots = bounds((await hostLines(page, { size: SIZE, elements: [element] })).lines);
      const host = Object.fromEntries(Object.entries(hostDots).map(([k, v]) => [k, (v * p) / 8]));
      const show = JSON.stringify({ drawn, host });
      // Turned clockwise: the lines run down the label, left of x.
      assert.ok(host.right <= 30 * p + 1 && host.bottom - host.top > host.right - host.left, show);
      for (const side of ["top", "bottom", "left", "right"]) assert.ok(Math.abs(drawn[side] - host[side]) <= 3, `${side}: ${show}`);
    } finally {
      await page.context().close();
    }
  });

  test("pulling the frame's side handle widens the box the text wraps in", async () => {
    const page = await designer();
    try {
      const element = { id: "t", type: "text", x: 4, y: 4, rotation: 0, content: "HELLO TYPE FACE", fontSize: "3", bold: false, width: 20, height: 24, fontFamily: "DejaVu Sans", fontSizePt: 14 };
      await importLabel(page, "Narrow", [element]);
      await settled(page, "DejaVu Sans");
      const p = await pxPerMm(page);
      const band = { left: 0, right: SIZE.width * p, top: 0, bottom: SIZE.height * p };
      const before = await canvasLines(page, band);
      assert.equal(before.length, 3, JSON.stringify(before));

      // The import left the text selected: its frame's middle-right handle sits on the box's right side.
      const box = await page.locator(".label-page").boundingBox();
      const from = { x: box.x + (4 + 20) * p, y: box.y + (4 + 12) * p };
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      for (let i = 1; i <= 20; i++) await page.mouse.move(from.x + (30 * p * i) / 20, from.y);
      await page.mouse.up();
      const width = Number(await page.locator(".inspector").getByLabel("Width (mm)", { exact: true }).inputValue());
      assert.ok(Math.abs(width - 50) <= 1, `stored width ${width}`);

      await page.getByLabel("Label page").click({ position: { x: 55 * p, y: 38 * p } });
      // The canvas draws the host's dots for the new box once they come.
      let after = await canvasLines(page, band);
      for (let i = 0; i < 50 && after.length !== 1; i++) {
        await page.waitForTimeout(100);
        after = await canvasLines(page, band);
      }
      assert.equal(after.length, 1, JSON.stringify(after));
      // The host wraps the stored box the same way.
      const host = await hostLines(page, { size: SIZE, elements: [{ ...element, width }] });
      assert.equal(host.lines.length, 1, JSON.stringify(host.lines));
    } finally {
      await page.context().close();
    }
  });

  test("a family this machine lacks is named in the inspector and in the print dialog", async () => {
    const page = await designer();
    try {
      const element = { id: "t", type: "text", x: 4, y: 4, rotation: 0, content: "Elsewhere", fontSize: "3", bold: false, width: 40, height: 10, fontFamily: "Foo Sans", fontSizePt: 14 };
      await importLabel(page, "Elsewhere", [element]);
      // The import selects the text it added.
      const inspector = page.locator(".inspector");
      await inspector.getByTestId("missing-font-note").waitFor();
      assert.equal((await inspector.getByTestId("missing-font-note").innerText()).trim(), MISSING_NOTE);
      assert.equal(await inspector.getByLabel("Typeface").inputValue(), "Foo Sans");

      await page.getByRole("button", { name: "Print Label (1)" }).click();
      const warnings = page.getByRole("dialog", { name: "Print Label" }).getByRole("region", { name: "Print warnings" });
      await warnings.getByText(MISSING_NOTE).waitFor();
    } finally {
      await page.context().close();
    }
  });
});

describe("text in a typeface in the studio window", () => {
  let xvfb;
  before(async () => {
    xvfb = await startXvfb();
  });
  after(async () => {
    await xvfb?.stop();
  });

  test("WebKitGTK draws the bundled face at its size in points, first baseline one ascent down", async () => {
    const run = await runWindow({
      display: xvfb.display,
      script: `
        ${PAGE_HELPERS}
        await openDesigner();
        document.querySelector('button.palette-button[title="Add Text"]').click();
        await until(() => document.querySelector(".inspector label"), "inspector");
        set(labelled("Text Content"), "HEFT", "input");
        set(labelled("Typeface"), "DejaVu Sans", "change");
        await until(() => [...document.querySelectorAll(".inspector label")].some((l) => l.textContent === "Size (pt)"), "the typeface's fields");
        set(labelled("Size (pt)"), "24", "input");
        // Nothing selected: the frame's handles would sit on the ink.
        const page = document.querySelector(".label-page");
        const r = page.getBoundingClientRect();
        const target = document.elementFromPoint(r.right - 4, r.bottom - 4);
        for (const type of ["pointerdown", "mousedown", "pointerup", "mouseup", "click"]) {
          target.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: r.right - 4, clientY: r.bottom - 4, pointerId: 1, isPrimary: true }));
        }
        await until(() => [...document.fonts].some((f) => f.family.includes("Tarvik DejaVu Sans") && f.status === "loaded"), "the bundled face");
        await frame(); await frame(); await frame();
        const zoom = Number(document.querySelector(".ribbon-zoom").textContent.replace("%", "")) / 100;
        const p = 4 * zoom;
        const inkLines = ${inkLinesIn.toString()};
        const canvasInkLines = ${canvasInkLines.toString()};
        return { p, lines: canvasInkLines([{ left: 4 * p, right: 44 * p, top: 4 * p, bottom: 30 * p }, inkLines.toString()]) };`,
    });
    assert.equal(run.failure, null, run.stderr);
    assert.ok(run.result, run.stdout + run.stderr);
    const { p, lines } = run.result;
    // 24 pt; DejaVu Sans: 2048 units per em, ascent 1901, capitals 1493 high.
    const em = (24 * 25.4 * p) / 72;
    const baseline = 4 * p + (em * 1901) / 2048;
    const show = JSON.stringify(run.result);
    assert.equal(lines.length, 1, show);
    assert.ok(Math.abs(lines[0].bottom - baseline) <= 1.5, `baseline ${baseline}: ${show}`);
    assert.ok(Math.abs(lines[0].bottom - lines[0].top - (em * 1493) / 2048) <= 2, `capital height: ${show}`);
  });
});
