// The label designer's canvas in Chromium against `tarvik-print serve`: the palette,
// mouse gestures on the page (select, drag, resize), the keyboard, zoom, orientation,
// custom sizes and barcode previews, read back from the inspector's fields and from
// the canvas pixels. Prints two figures (preview redraw after a zoom change, palette
// click to drawn element) and checks the designer once in the real window too.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { tarvikPrint } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { PAGE_HELPERS, runWindow, startXvfb } from "./support/window.mjs";
import { at, canvasPixels, drag, zoomFactor } from "./support/canvasPointer.mjs";

const artifacts = path.join(path.dirname(tarvikPrint), "test-artifacts");
const PLACEHOLDER = [248, 250, 252]; // "#f8fafc"

async function openDesigner(studio) {
  const page = await studio.newPage("/");
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Label Designer" }).click();
  await page.locator(".label-page canvas").first().waitFor();
  return page;
}

const palette = (page, tooltip) => page.locator(`button.palette-button[title="${tooltip}"]`);
const ribbon = (page, tooltip) => page.locator(`.designer-ribbon button[title="${tooltip}"]`);
const field = (page, label) => page.locator(".inspector").getByLabel(label, { exact: true });
const settingsHeader = (page) => page.locator(".inspector").getByText(/ Settings$/);
const noSelection = (page) => page.getByText("Select an element on canvas to adjust its properties.");

async function position(page) {
  return { x: await field(page, "X (mm)").inputValue(), y: await field(page, "Y (mm)").inputValue() };
}

// Moves the focus out of any field without touching the canvas.
async function leaveField(page) {
  await page.locator(".ribbon-zoom").click();
}

function summarise(data) {
  let dark = 0;
  let placeholder = 0;
  const n = data.length / 4;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] < 80 && data[i + 1] < 80 && data[i + 2] < 80) dark++;
    if (data[i] === PLACEHOLDER[0] && data[i + 1] === PLACEHOLDER[1] && data[i + 2] === PLACEHOLDER[2]) placeholder++;
  }
  return { dark: dark / n, placeholder: placeholder / n };
}

// Polls `check` in the page once per animation frame until it holds, then lets the
// layers draw what changed (they draw on the next frame).
async function frameUntil(page, what, check, arg) {
  await page.waitForFunction(check, arg, { polling: "raf", timeout: 15000 }).catch((error) => {
    throw new Error(`timed out waiting: ${what} (${error.message})`);
  });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
}

// From here on the host's drawings of elements wait in `window.heldDrawings` until the
// test lets them through; `window.drawingsAnswered` counts the answers.
function holdDrawings(page) {
  return page.evaluate(() => {
    const inner = window.invoke;
    window.heldDrawings = [];
    window.drawingsAnswered = 0;
    window.invoke = (command, args) =>
      command !== "render_elements"
        ? inner(command, args)
        : new Promise((resolve, reject) =>
            window.heldDrawings.push(() =>
              inner(command, args)
                .then(resolve, reject)
                .finally(() => window.drawingsAnswered++),
            ),
          );
  });
}

describe("designer canvas", () => {
  let studio;

  before(async () => {
    studio = await openStudio();
    await fs.mkdir(artifacts, { recursive: true });
  });

  after(async () => {
    await studio?.close();
  });

  test("each kind from the palette: inspector, layer list, drawn page; screenshot kept", async () => {
    const page = await openDesigner(studio);
    await page.getByRole("combobox", { name: "Label size", exact: true }).selectOption("80×50mm (Medium / Storage)");
    const kinds = [
      ["Add Text", "Text Settings"],
      ["Add Barcode", "Barcode Settings"],
      ["Add QR Code", "Qrcode Settings"],
      ["Add Divider Line", "Line Settings"],
      ["Add Rectangle Box", "Box Settings"],
    ];
    for (const [tooltip, header] of kinds) {
      await palette(page, tooltip).click();
      assert.equal(await settingsHeader(page).textContent(), header);
    }
    // Box is selected: 76 × 46 at (2, 2) on 80 × 50.
    assert.deepEqual(await position(page), { x: "2.0", y: "2.0" });
    assert.equal(await field(page, "Width (mm)").inputValue(), "76.0");

    await page.getByRole("tab", { name: "Layers (5)" }).click();
    const rows = await page.locator(".inspector li.layer-row").allTextContents();
    assert.deepEqual(
      rows.map((r) => r.trim()),
      ["Sample Text", "CODE128: 1234567890", `QR: ${rows[2].trim().slice(4)}`, "Line 74mm", "Box 76×46mm"],
    );
    assert.match(rows[2], /^QR: https?:\/\//);

    // Lay them out side by side: select each row, then type its place.
    await page.locator(".inspector li.layer-row").nth(2).click();
    await page.getByRole("tab", { name: "Properties" }).click();
    await field(page, "X (mm)").fill("58");
    await field(page, "Y (mm)").fill("6");
    await page.getByRole("tab", { name: "Layers (5)" }).click();
    await page.locator(".inspector li.layer-row").nth(3).click();
    await page.getByRole("tab", { name: "Properties" }).click();
    await field(page, "Y (mm)").fill("34");
    await leaveField(page);

    // The barcode's box shows real bars, not the placeholder.
    const bars = await at(page, 4, 16);
    const p = 4;
    await frameUntil(
      page,
      "barcode drawn",
      () => window.Konva?.stages[0]?.find(".element-barcode, .element-qrcode").filter((g) => g.findOne(".preview-image")).length >= 2,
    );
    const box = await page.locator(".label-page").boundingBox();
    const region = { x: bars.x - box.x + 4, y: bars.y - box.y + 4, w: 48 * p - 8, h: 12 * p - 8 };
    const drawn = summarise(await canvasPixels(page, region));
    assert.ok(drawn.dark > 0.2, `barcode bars drawn (dark share ${drawn.dark})`);
    assert.ok(drawn.placeholder < 0.05);

    await page.screenshot({ path: path.join(artifacts, "designer-all-kinds.png") });
    await page.context().close();
  });

  test("dragging stores the snapped position and never changes the selection; a click selects", async () => {
    const page = await openDesigner(studio);
    await palette(page, "Add Text").click();
    assert.deepEqual(await position(page), { x: "4.0", y: "4.0" });

    // A press on empty page clears the selection.
    const empty = await at(page, 50, 35);
    await page.mouse.click(empty.x, empty.y);
    await noSelection(page).waitFor();

    // While an element moves, the page and the other elements are not redrawn: only
    // the layer it is lifted to is.
    await palette(page, "Add Divider Line").click();
    await palette(page, "Add Barcode").click();
    await page.mouse.click(empty.x, empty.y);
    await noSelection(page).waitFor();
    // The printed dots of all three in place first: dots that land mid-drag redraw the others' layer.
    await frameUntil(page, "the printed dots", () => window.Konva.stages[0].find(".printed-dots").length === 3);
    await page.evaluate(() => {
      window.layerDraws = [0, 0, 0];
      window.Konva.stages[0].getLayers().forEach((layer, i) => layer.on("draw.count", () => window.layerDraws[i]++));
    });

    // 7.3 mm right and 3.1 mm down at 4 px/mm: 11.3, 7.1 snap to 12, 8.
    await drag(page, await at(page, 6, 6), 29.2, 12.4);
    await noSelection(page).waitFor();
    const [page0, others, moving] = await page.evaluate(() => window.layerDraws);
    assert.equal(page0, 0, "page layer redrawn during a drag");
    assert.ok(others <= 3, `other elements redrawn ${others} times`);
    assert.ok(moving >= 5, `moving layer drawn ${moving} times`);
    const moved = await at(page, 14, 10);
    await page.mouse.click(moved.x, moved.y);
    assert.deepEqual(await position(page), { x: "12.0", y: "8.0" });

    // Without snapping, and with Alt held past the guides, the drag is kept to 0.1 mm; off the page and below zero too.
    await ribbon(page, "Toggle Snap to Grid (2mm)").click();
    await page.keyboard.down("Alt");
    await drag(page, await at(page, 14, 10), 5.2, 0);
    assert.deepEqual(await position(page), { x: "13.3", y: "8.0" });
    await drag(page, await at(page, 15, 10), -80, -40);
    await page.keyboard.up("Alt");
    assert.deepEqual(await position(page), { x: "-6.7", y: "-2.0" });

    // Undo steps back through each drag.
    await page.keyboard.press("Control+z");
    assert.deepEqual(await position(page), { x: "13.3", y: "8.0" });
    await page.context().close();
  });

  // The hand's press as a pointer sends it, and as mouse events alone (as a page script sends them).
  const presses = [
    ["a pointer", (page) => ({
      down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
      move: (x, y) => page.mouse.move(x, y),
      up: () => page.mouse.up(),
    })],
    ["mouse events alone", (page) => {
      const send = (type, x, y) =>
        page.evaluate(([type, x, y]) => {
          const target = window.Konva.stages[0].content;
          const init = { bubbles: true, cancelable: true, clientX: x, clientY: y, button: 0, buttons: type === "mouseup" ? 0 : 1 };
          target.dispatchEvent(new MouseEvent(type, init));
        }, [type, x, y]);
      let last = [0, 0];
      return {
        down: (x, y) => { last = [x, y]; return send("mousedown", x, y); },
        move: (x, y) => { last = [x, y]; return send("mousemove", x, y); },
        up: () => send("mouseup", ...last),
      };
    }],
  ];
  for (const [how, pressOf] of presses) {
    test(`a drag begun (${how}) before the element's printed dots arrive carries on; the dots show on release`, async () => {
      const page = await openDesigner(studio);
      await holdDrawings(page);
      await palette(page, "Add Text").click();
      assert.deepEqual(await position(page), { x: "4.0", y: "4.0" });
      await frameUntil(page, "the drawing asked for", () => window.heldDrawings.length > 0);
      const printedDots = () => page.evaluate(() => window.Konva.stages[0].find(".printed-dots").length);
      assert.equal(await printedDots(), 0);

      const hand = pressOf(page);
      const from = await at(page, 5, 5);
      await hand.down(from.x, from.y);
      await hand.move(from.x + 4, from.y + 2);
      await page.evaluate(() => window.heldDrawings.splice(0).forEach((go) => go()));
      await frameUntil(page, "the drawing answered", () => window.drawingsAnswered > 0);
      assert.equal(await printedDots(), 0, "the stand-in stays while the pointer is down");
      // 20 mm right, 10 mm down at 4 px/mm, in small steps.
      for (let i = 2; i <= 20; i++) await hand.move(from.x + 4 * i, from.y + 2 * i);
      await hand.up();
      await frameUntil(page, "the printed dots", () => window.Konva.stages[0].find(".printed-dots").length === 1);
      assert.deepEqual(await position(page), { x: "24.0", y: "14.0" });
      await page.context().close();
    });
  }

  test("a press in the frame where printed dots replace a drawing takes the element under the pointer", async () => {
    const page = await openDesigner(studio);
    await palette(page, "Add Divider Line").click(); // 4 .. 56 mm at y 26
    await frameUntil(page, "the line's dots", () => window.Konva.stages[0].find(".printed-dots").length === 1);
    await holdDrawings(page);
    await palette(page, "Add Text").click(); // at 4, 4
    await frameUntil(page, "the text's drawing asked for", () => window.heldDrawings.length > 0);
    const moved = await page.evaluate(async () => {
      const stage = window.Konva.stages[0];
      const page = document.querySelector(".label-page").getBoundingClientRect();
      const send = (type, x, y) =>
        stage.content.dispatchEvent(
          new MouseEvent(type, { bubbles: true, cancelable: true, clientX: page.left + x, clientY: page.top + y, button: 0, buttons: type === "mouseup" ? 0 : 1 }),
        );
      const before = stage.find(".element").map((n) => [n.x(), n.y()]);
      // The next frame waits until the press is in: the layers have the text's new node
      // but have not drawn it yet, as when a hand presses in that frame.
      const frames = [];
      const nextFrame = window.requestAnimationFrame;
      window.requestAnimationFrame = (f) => frames.push(f);
      window.heldDrawings.splice(0).forEach((go) => go());
      while (stage.find(".printed-dots").length < 2) await new Promise((r) => setTimeout(r, 0));
      send("mousedown", 20, 20);
      for (let i = 1; i <= 10; i++) send("mousemove", 20 + 4 * i, 20);
      send("mouseup", 60, 20);
      window.requestAnimationFrame = nextFrame;
      for (const f of frames) nextFrame(f);
      await new Promise((r) => nextFrame(() => nextFrame(r)));
      return stage.find(".element").map((n, i) => [n.x() - before[i][0], n.y() - before[i][1]]);
    });
    assert.deepEqual(moved, [[0, 0], [40, 0]], "the line stays, the text moves 10 mm");
    await page.context().close();
  });

  test("resizing a box by its handles", async () => {
    const page = await openDesigner(studio);
    await palette(page, "Add Rectangle Box").click(); // 54 × 36 at (2, 2)
    const size = async () => [Number(await field(page, "Width (mm)").inputValue()), Number(await field(page, "Height (mm)").inputValue())];

    // The handles follow the box's new dots, which come a moment after the stored size.
    const handlesAt = async ([w, h]) => {
      const p = 4 * (await zoomFactor(page));
      await frameUntil(
        page,
        `the frame at ${w} × ${h} mm`,
        ([wPx, hPx]) => {
          const frame = window.Konva.stages[0].findOne("Transformer");
          return Math.abs(frame.width() - wPx) < 1.5 && Math.abs(frame.height() - hPx) < 1.5;
        },
        [w * p, h * p],
      );
    };

    // A side handle changes one dimension: 40 px to the left at 4 px/mm is 10 mm.
    await drag(page, await at(page, 56, 20), -40, 0);
    assert.deepEqual(await size(), [44, 36]);
    assert.deepEqual(await position(page), { x: "2.0", y: "2.0" });
    await handlesAt([44, 36]);

    // A corner handle keeps the proportions.
    await drag(page, await at(page, 46, 38), -44, -30);
    const [w, h] = await size();
    assert.ok(w < 44 && h < 36, `smaller: ${w} × ${h}`);
    assert.ok(Math.abs(w / h - 44 / 36) < 0.03, `proportions kept: ${w} × ${h}`);
    await handlesAt([w, h]);

    // Frames under 10 px are refused, and the stored width never goes under 5 mm.
    const right = await at(page, 2 + w, 2 + h / 2);
    await drag(page, right, -(w * 4) - 30, 0);
    const [narrow] = await size();
    assert.equal(narrow, 5);

    // A text keeps its font size: the frame's new corner is stored, the frame springs back.
    await ribbon(page, "Toggle Snap to Grid (2mm)").click();
    await palette(page, "Add Text").click(); // at (4, 4), on top
    await drag(page, await at(page, 4, 4), 12, 12);
    const moved = await position(page);
    assert.ok(Number(moved.x) > 4 && Number(moved.y) > 4, `corner moved: ${JSON.stringify(moved)}`);
    assert.equal(await field(page, "Font Size").inputValue(), "3");
    const textScale = await page.evaluate(() => window.Konva.stages[0].find(".element-text").map((n) => [n.scaleX(), n.scaleY()]));
    assert.deepEqual(textScale, [[1, 1]]);

    // A line offers the frame only, no handles.
    await palette(page, "Add Divider Line").click();
    const anchors = await page.evaluate(() => window.Konva.stages[0].findOne("Transformer").enabledAnchors());
    assert.deepEqual(anchors, []);
    await page.context().close();
  });

  test("arrow keys move by a grid step (Shift: ten) with snapping, 0.1 mm (Shift: 1 mm) without, never below 0", async () => {
    const page = await openDesigner(studio);
    await palette(page, "Add Text").click(); // at (4, 4)
    await leaveField(page);
    const steps = [
      ["ArrowRight", { x: "6.0", y: "4.0" }],
      ["Shift+ArrowRight", { x: "26.0", y: "4.0" }],
      ["Shift+ArrowLeft", { x: "6.0", y: "4.0" }],
      ["ArrowDown", { x: "6.0", y: "6.0" }],
    ];
    for (const [key, expected] of steps) {
      await page.keyboard.press(key);
      assert.deepEqual(await position(page), expected, key);
    }
    await ribbon(page, "Toggle Snap to Grid (2mm)").click();
    const free = [
      ["ArrowRight", { x: "6.1", y: "6.0" }],
      ["ArrowUp", { x: "6.1", y: "5.9" }],
      ["Shift+ArrowLeft", { x: "5.1", y: "5.9" }],
      ["Control+ArrowLeft", { x: "5.0", y: "5.9" }],
    ];
    for (const [key, expected] of free) {
      await page.keyboard.press(key);
      assert.deepEqual(await position(page), expected, key);
    }
    await field(page, "X (mm)").fill("0.3");
    await leaveField(page);
    await page.keyboard.press("ArrowLeft");
    assert.deepEqual(await position(page), { x: "0.2", y: "5.9" });
    await page.keyboard.press("Shift+ArrowLeft");
    assert.deepEqual(await position(page), { x: "0.0", y: "5.9" });
    await page.context().close();
  });

  test("Ctrl+Z, Ctrl+Y, Ctrl+D and Delete; none taken while typing in a field", async () => {
    const page = await openDesigner(studio);
    const layersTab = page.getByRole("tab", { name: /^Layers/ });
    const count = async () => Number((await layersTab.textContent()).match(/\((\d+)\)/)[1]);

    await palette(page, "Add Text").click();
    await palette(page, "Add Rectangle Box").click();
    await leaveField(page);
    assert.equal(await count(), 2);

    await page.keyboard.press("Control+d");
    assert.equal(await count(), 3);
    assert.deepEqual(await position(page), { x: "5.0", y: "5.0" }); // duplicate: +3 mm, not snapped

    await page.keyboard.press("Delete");
    assert.equal(await count(), 2);
    await noSelection(page).waitFor();
    await page.keyboard.press("Control+z");
    assert.equal(await count(), 3);
    await page.keyboard.press("Control+y");
    assert.equal(await count(), 2);
    await page.keyboard.press("Control+Shift+z"); // nothing left to redo
    assert.equal(await count(), 2);
    await page.keyboard.press("Control+z");
    await page.keyboard.press("Control+z");
    await page.keyboard.press("Control+z");
    assert.equal(await count(), 1);
    await page.keyboard.press("Control+Shift+Z");
    assert.equal(await count(), 2);

    // Select the text through the layer list, then type in its content field.
    await layersTab.click();
    await page.locator(".inspector li.layer-row").first().click();
    await page.getByRole("tab", { name: "Properties" }).click();
    const content = field(page, "Text Content");
    await content.click();
    await content.press("End");
    for (const key of ["Backspace", "Delete", "Control+d", "ArrowLeft", "Backspace"]) await content.press(key);
    assert.equal(await content.inputValue(), "Sample Tx");
    assert.equal(await count(), 2);
    assert.deepEqual(await position(page), { x: "4.0", y: "4.0" });

    // Arrows in a number field keep their own meaning (its 0.5 mm step buttons).
    const x = field(page, "X (mm)");
    await x.click();
    await x.press("ArrowLeft");
    assert.equal(await count(), 2);
    assert.deepEqual(await position(page), { x: "4.0", y: "4.0" });
    await page.context().close();
  });

  test("zoom steps, limits, page size in pixels and the dimension badge", async () => {
    const page = await openDesigner(studio);
    const readout = () => page.locator(".ribbon-zoom").textContent();
    const pageSize = async () => {
      const el = page.locator(".label-page");
      return [Number(await el.getAttribute("data-page-width")), Number(await el.getAttribute("data-page-height"))];
    };
    const badge = page.locator(".dimension-badge");
    assert.equal(await badge.textContent(), "58 × 40 mm (203 DPI) • 100% view");
    assert.deepEqual(await pageSize(), [232, 160]);

    const seen = [];
    for (let i = 0; i < 4; i++) {
      await ribbon(page, "Zoom In").click();
      seen.push(await readout());
    }
    assert.deepEqual(seen, ["125%", "150%", "200%", "250%"]);
    assert.equal(await badge.textContent(), "58 × 40 mm (203 DPI) • 250% view");
    assert.deepEqual(await pageSize(), [580, 400]);
    const ruler = await page.locator(".ruler-top .ruler-mark").allTextContents();
    assert.deepEqual(ruler, ["0", "10", "20", "30", "40", "50"]);

    await ribbon(page, "Reset to 100%").click();
    assert.equal(await readout(), "100%");
    const down = [];
    while (!(await ribbon(page, "Zoom Out").isDisabled())) {
      await ribbon(page, "Zoom Out").click();
      down.push(await readout());
    }
    assert.deepEqual(down, ["75%", "50%", "25%"]);
    assert.deepEqual(await pageSize(), [58, 40]);
    await page.context().close();
  });

  test("orientation toggle and the size drop-down", async () => {
    const page = await openDesigner(studio);
    const turn = ribbon(page, "Toggle Portrait / Landscape orientation");
    const line = page.locator(".size-line");
    assert.equal((await turn.textContent()).trim(), "landscape");
    await turn.click();
    assert.equal((await turn.textContent()).trim(), "portrait");
    assert.equal(await line.textContent(), "40 × 58 mm • portrait");
    assert.equal(await page.locator(".label-page").getAttribute("data-page-width"), "160");
    const shownPreset = () =>
      page.getByRole("combobox", { name: "Label size", exact: true }).evaluate((s) => {
        const o = s.options[s.selectedIndex];
        return o && !o.hidden ? o.value : null;
      });
    assert.equal(await shownPreset(), null);
    await turn.click();
    assert.equal(await line.textContent(), "58 × 40 mm • landscape");
    assert.equal(await shownPreset(), null, "58×40mm (Landscape) is no preset's name");
    await page.getByRole("combobox", { name: "Label size", exact: true }).selectOption("40×30mm (Jewelry / Price)");
    assert.equal(await line.textContent(), "40 × 30 mm • landscape");
    await page.context().close();
  });

  test("custom width and height, bounded; the largest page at 800 % keeps small surfaces", async () => {
    const page = await openDesigner(studio);
    await page.getByRole("combobox", { name: "Label size", exact: true }).selectOption("Custom");
    const line = page.locator(".size-line");
    assert.equal(await line.textContent(), "80 × 60 mm • landscape");
    const w = page.getByLabel("W (mm)");
    const h = page.getByLabel("H (mm)");
    assert.deepEqual([await w.inputValue(), await h.inputValue()], ["80", "60"]);
    await w.fill("");
    await w.press("Tab");
    assert.equal(await line.textContent(), "80 × 60 mm • landscape");
    await w.fill("70");
    await w.press("Tab");
    assert.equal(await line.textContent(), "70 × 60 mm • landscape");
    await h.fill("30");
    await h.press("Tab");
    assert.equal(await line.textContent(), "70 × 30 mm • landscape");
    for (const bad of ["0", "-20", "4", "1001", "1e400"]) {
      await h.fill(bad);
      await h.press("Tab");
      assert.equal(await line.textContent(), "70 × 30 mm • landscape", `H ${bad}`);
    }

    await w.fill("1000");
    await h.fill("1000");
    await h.press("Tab");
    assert.equal(await line.textContent(), "1000 × 1000 mm • landscape");
    await palette(page, "Add Rectangle Box").click();
    // From the 25 % floor the steps end on the 800 % ceiling.
    while (!(await ribbon(page, "Zoom Out").isDisabled())) await ribbon(page, "Zoom Out").click();
    const started = Date.now();
    while (!(await ribbon(page, "Zoom In").isDisabled())) await ribbon(page, "Zoom In").click();
    assert.equal(await page.locator(".ribbon-zoom").textContent(), "800%");
    await frameUntil(page, "page at 800 %", () => document.querySelector(".label-page").dataset.pageWidth === "32000");
    const surfaces = await page.evaluate(() => {
      const area = document.querySelector(".designer-workspace");
      return {
        area: [area.clientWidth, area.clientHeight],
        canvases: [...document.querySelectorAll(".label-page canvas")].map((c) => [c.width, c.height]),
      };
    });
    for (const [cw, ch] of surfaces.canvases) {
      assert.ok(cw <= surfaces.area[0] + 1 && ch <= surfaces.area[1] + 1, `surface ${cw} × ${ch} within the visible area`);
    }
    // Scrolled to the far corner, the page still answers: a press selects nothing, a drag moves the box.
    await page.evaluate(() => {
      const area = document.querySelector(".designer-workspace");
      area.scrollTop = area.scrollHeight;
      area.scrollLeft = area.scrollWidth;
    });
    await page.waitForTimeout(100);
    const corner = await at(page, 999.5, 999.5);
    await page.mouse.click(corner.x, corner.y);
    await noSelection(page).waitFor();
    await drag(page, await at(page, 997, 997), -5.2 * 32, 0);
    await page.mouse.click((await at(page, 991, 997)).x, (await at(page, 991, 997)).y);
    assert.deepEqual(await position(page), { x: "-4.0", y: "2.0" }); // 2 − 5.2 = −3.2 snaps to −4
    console.log(`# 1000 × 1000 mm at ${await page.locator(".ribbon-zoom").textContent()}: surfaces ${JSON.stringify(surfaces.canvases[0])}, zoomed from 50 % in ${Date.now() - started} ms`);
    await page.context().close();
  });

  test("an EAN13 with letters shows the placeholder and why it will not print; a valid one shows bars", async () => {
    const page = await openDesigner(studio);
    await palette(page, "Add Barcode").click(); // 48 × 12 at (4, 16)
    await field(page, "Symbology").selectOption("EAN13");
    await field(page, "Barcode Value").fill("ABC123");
    await leaveField(page);
    const box = await page.locator(".label-page").boundingBox();
    const origin = await at(page, 4, 16);
    const region = { x: origin.x - box.x + 4, y: origin.y - box.y + 4, w: 48 * 4 - 8, h: 12 * 4 - 8 };
    // Below the band along the top that says why the printer would skip it.
    const belowWarning = { ...region, y: region.y + 16, h: region.h - 16 };
    await frameUntil(page, "placeholder", () => window.Konva?.stages[0]?.find(".preview-placeholder").length === 1);
    await page.waitForTimeout(300); // a late image would replace it: make sure none comes
    const placeholder = summarise(await canvasPixels(page, belowWarning));
    assert.equal(placeholder.placeholder, 1, `placeholder fill (${JSON.stringify(placeholder)})`);
    assert.equal(await page.evaluate(() => window.Konva.stages[0].find(".barcode-warning").length), 1);

    await field(page, "Barcode Value").fill("5901234123457");
    await frameUntil(page, "bars", () => window.Konva?.stages[0]?.find(".preview-image").length === 1);
    assert.equal(await page.evaluate(() => window.Konva.stages[0].find(".barcode-warning").length), 0);
    const bars = summarise(await canvasPixels(page, region));
    assert.ok(bars.dark > 0.2, `bars drawn (${JSON.stringify(bars)})`);
    await page.context().close();
  });

  // Drawn from the host's dots, a zoom change asks for nothing: each picture is drawn at the new size.
  test("figures: previews redrawn after a zoom change, palette click to drawn element (50 previews)", async () => {
    const page = await openDesigner(studio);
    await page.getByRole("combobox", { name: "Label size", exact: true }).selectOption("100×75mm (Large Product)");
    for (let i = 0; i < 25; i++) {
      await palette(page, "Add Barcode").click();
      await palette(page, "Add QR Code").click();
    }
    await frameUntil(page, "50 previews", () => {
      const groups = window.Konva.stages[0].find(".element-barcode, .element-qrcode");
      return groups.length === 50 && groups.every((g) => g.findOne(".preview-image"));
    });

    const zoomTimes = [];
    for (const tooltip of ["Zoom In", "Zoom In", "Zoom Out", "Zoom Out"]) {
      zoomTimes.push(
        await page.evaluate(
          (title) =>
            new Promise((resolve) => {
              const groups = () => window.Konva.stages[0].find(".element-barcode, .element-qrcode");
              const drawnAs = (g) => {
                const shown = g.findOne(".preview-image");
                return shown?.image?.() ?? shown?.width();
              };
              const before = new Set(groups().map(drawnAs));
              const t0 = performance.now();
              document.querySelector(`.designer-ribbon button[title="${title}"]`).click();
              const poll = () => {
                const all = groups();
                const done =
                  all.length === 50 &&
                  all.every((g) => {
                    const img = drawnAs(g);
                    return img && !before.has(img);
                  });
                // Drawn on the frame after the last image arrived.
                if (done) requestAnimationFrame(() => resolve(performance.now() - t0));
                else requestAnimationFrame(poll);
              };
              requestAnimationFrame(poll);
            }),
          tooltip,
        ),
      );
    }

    const addTimes = [];
    for (let i = 0; i < 5; i++) {
      addTimes.push(
        await page.evaluate(
          () =>
            new Promise((resolve) => {
              const count = () => window.Konva.stages[0].find(".element").length;
              const n = count();
              const t0 = performance.now();
              document.querySelector('button.palette-button[title="Add Text"]').click();
              const poll = () => {
                if (count() > n) requestAnimationFrame(() => resolve(performance.now() - t0));
                else requestAnimationFrame(poll);
              };
              requestAnimationFrame(poll);
            }),
        ),
      );
    }
    const ms = (list) => list.map((t) => t.toFixed(0)).join(", ");
    console.log(`# Chromium, 25 barcodes + 25 QR codes: zoom change to every preview redrawn: ${ms(zoomTimes)} ms`);
    console.log(`# Chromium, same page: palette click to the new element drawn: ${ms(addTimes)} ms`);
    assert.equal(zoomTimes.length, 4);
    await page.context().close();
  });
});

describe("designer in the studio window", () => {
  let xvfb;
  before(async () => {
    xvfb = await startXvfb();
  });
  after(async () => {
    await xvfb?.stop();
  });

  test("the designer page draws in WebKitGTK and the palette adds an element", async () => {
    const snapshot = path.join(artifacts, "designer-window.png");
    await fs.mkdir(artifacts, { recursive: true });
    const run = await runWindow({
      display: xvfb.display,
      env: { TARVIK_SELF_CHECK_SNAPSHOT: snapshot },
      script: `
        ${PAGE_HELPERS}
        await openDesigner();
        const stage = () => window.Konva.stages[0];
        const before = stage().find(".element").length;
        document.querySelector('button.palette-button[title="Add Divider Line"]').click();
        await until(() => stage().find(".element").length === before + 1, "element added");
        await frame(); await frame();
        // The line (4 .. 56 mm at y 26, 2 px wide) in the composited page.
        const layers = [...document.querySelectorAll(".label-page canvas")];
        const out = document.createElement("canvas");
        out.width = layers[0].width; out.height = layers[0].height;
        const ctx = out.getContext("2d");
        for (const l of layers) ctx.drawImage(l, 0, 0);
        const row = ctx.getImageData(20, 26 * 4 - 1, 200, 3).data;
        let dark = 0;
        for (let i = 0; i < row.length; i += 4) if (row[i] < 80) dark++;

        // Frames while one element is dragged among 50 others, moved once per frame.
        for (let i = 0; i < 50; i++) document.querySelector('button.palette-button[title="Add Text"]').click();
        await frame(); await frame();
        const content = stage().content;
        // In page pixels: the stage covers only the visible part of the page, which a busy
        // window may not have scrolled to its top-left yet.
        const box = document.querySelector(".label-page").getBoundingClientRect();
        // Konva drags on mouse events; they bubble from the stage to the window.
        const send = (type, x, y) => content.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, clientX: box.left + x, clientY: box.top + y, button: 0, buttons: type === "mouseup" ? 0 : 1 }));
        const times = [];
        const top = () => stage().find(".element").at(-1);
        const startX = top().x();
        send("mousedown", 20, 20);
        let last = performance.now();
        for (let i = 1; i <= 60; i++) {
          send("mousemove", 20 + i, 20 + i / 2);
          await frame();
          const now = performance.now();
          times.push(now - last);
          last = now;
        }
        send("mouseup", 80, 50);
        times.sort((a, b) => a - b);
        return {
          elements: stage().find(".element").length,
          before,
          dark,
          dragged: [startX, top().x()],
          median: times[Math.floor(times.length / 2)],
          p95: times[Math.floor(times.length * 0.95)],
        };`,
    });
    assert.equal(run.failure, null, run.stdout + run.stderr);
    assert.equal(run.code, 0, run.stderr);
    const r = run.result;
    assert.equal(r.before, 0);
    assert.ok(r.elements >= 1);
    assert.ok(r.dark > 150, `the line is drawn in the window (${r.dark} dark pixels of 200)`);
    assert.ok(r.dragged[1] > r.dragged[0] + 30, `the top element was dragged (${r.dragged})`);
    console.log(`# WebKitGTK window, dragging one element among 51: frame median ${r.median.toFixed(1)} ms, 95th percentile ${r.p95.toFixed(1)} ms`);
  });
});
