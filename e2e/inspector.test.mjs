// The Add Elements palette, the inspector and the layer list in Chromium against
// `tarvik-print serve`; and that the barcode and QR rasterisers are fetched only
// when the first preview asks for them.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openStudio } from "./support/studio.mjs";

const BWIP_MARK = "bwipp.code128inputTooLong";
const QR_MARK = "amount of data is too big to be stored in a QR Code";

async function openDesigner(studio) {
  const page = await studio.newPage("/");
  await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Label Designer" }).click();
  await page.getByRole("heading", { name: "Add Elements" }).waitFor();
  return page;
}

const palette = (page, tooltip) => page.locator(`button.palette-button[title="${tooltip}"]`);
const inspector = (page) => page.locator(".inspector");
const layerRows = (page) => inspector(page).locator("li.layer-row");

describe("palette, inspector and layers", () => {
  let studio;

  before(async () => {
    studio = await openStudio();
  });

  after(async () => {
    await studio?.close();
  });

  test("the rasterisers are fetched on the first barcode and the first QR code, not at start", async () => {
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await context.newPage();
    const scripts = [];
    page.on("response", async (response) => {
      if (!response.url().endsWith(".js")) return;
      scripts.push({ url: response.url(), body: await response.text().catch(() => "") });
    });
    try {
      await page.goto(new URL("/", studio.server.url).href);
      await page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: "Label Designer" }).click();
      await page.getByRole("heading", { name: "Add Elements" }).waitFor();
      await palette(page, "Add Text").click();
      await palette(page, "Add Rectangle Box").click();
      await page.waitForTimeout(300);
      const has = (mark) => scripts.some((s) => s.body.includes(mark));
      assert.equal(has(BWIP_MARK), false, "barcode rasteriser fetched before any barcode");
      assert.equal(has(QR_MARK), false, "QR rasteriser fetched before any QR code");

      await palette(page, "Add Barcode").click();
      await waitUntil(() => has(BWIP_MARK), "barcode rasteriser fetched");
      assert.equal(has(QR_MARK), false);

      await palette(page, "Add QR Code").click();
      await waitUntil(() => has(QR_MARK), "QR rasteriser fetched");
      // The design is kept as a draft on each change; let the last write land before the
      // next test starts from an empty data folder.
      await page.waitForFunction(async () => {
        const text = (await invoke("read_stored_data")).values.tarvik_designer_draft;
        return text !== undefined && JSON.parse(text).elements.length === 4;
      });
    } finally {
      await context.close();
    }
  });

  test("each palette entry adds its element, selected, and the inspector and layer list show it", async () => {
    const page = await openDesigner(studio);
    try {
      const cases = [
        ["Add Text", "Text Settings", "Sample Text"],
        ["Add Barcode", "Barcode Settings", "CODE128: 1234567890"],
        ["Add QR Code", "Qrcode Settings", /^QR: https?:\/\//],
        ["Add Divider Line", "Line Settings", "Line 52mm"],
        ["Add Rectangle Box", "Box Settings", "Box 54×36mm"],
      ];
      for (const [tooltip, header] of cases) {
        await palette(page, tooltip).click();
        await inspector(page).getByRole("heading", { name: header }).waitFor();
      }
      // The line added at x 3 is snapped to 4.
      await inspector(page).getByRole("tab", { name: "Layers (5)" }).click();
      await layerRows(page).nth(3).click();
      await inspector(page).getByRole("tab", { name: "Properties" }).click();
      assert.equal(await inspector(page).getByLabel("X (mm)").inputValue(), "4.0");

      await inspector(page).getByRole("tab", { name: "Layers (5)" }).click();
      const labels = await layerRows(page).locator(".layer-label").allTextContents();
      assert.equal(labels.length, 5);
      cases.forEach(([, , label], i) => {
        if (label instanceof RegExp) assert.match(labels[i], label);
        else assert.equal(labels[i], label);
      });
      // The line row, clicked above, is the selected one.
      assert.equal(await page.locator("li.layer-row-selected .layer-label").textContent(), "Line 52mm");
    } finally {
      await page.context().close();
    }
  });

  test("layer buttons reorder and delete without selecting; a row click selects", async () => {
    const page = await openDesigner(studio);
    try {
      await palette(page, "Add Text").click();
      await palette(page, "Add Rectangle Box").click();
      await palette(page, "Add Divider Line").click();
      await inspector(page).getByRole("tab", { name: "Layers (3)" }).click();
      const labels = () => layerRows(page).locator(".layer-label").allTextContents();

      await layerRows(page).nth(0).getByTitle("Bring Forward").click();
      assert.deepEqual(await labels(), ["Box 54×36mm", "Line 52mm", "Sample Text"]);
      // The line, added last, is still the selected one.
      assert.equal(await page.locator("li.layer-row-selected .layer-label").textContent(), "Line 52mm");

      await layerRows(page).nth(2).getByTitle("Send Backward").click();
      assert.deepEqual(await labels(), ["Sample Text", "Box 54×36mm", "Line 52mm"]);

      await layerRows(page).nth(0).click();
      assert.equal(await page.locator("li.layer-row-selected .layer-label").textContent(), "Sample Text");

      await layerRows(page).nth(1).getByTitle("Delete").click();
      assert.deepEqual(await labels(), ["Sample Text", "Line 52mm"]);
      await inspector(page).getByRole("tab", { name: "Layers (2)" }).waitFor();
      assert.equal(await page.locator("li.layer-row-selected .layer-label").textContent(), "Sample Text");
    } finally {
      await page.context().close();
    }
  });

  test("number fields: fallbacks, whole numbers, half-typed values, snapping, one undo step per keystroke", async () => {
    const page = await openDesigner(studio);
    try {
      const field = (label) => inspector(page).getByLabel(label, { exact: true });

      await palette(page, "Add Barcode").click();
      const height = field("Height (mm)");
      await height.fill("");
      await height.pressSequentially("0");
      assert.equal(await height.inputValue(), "10");

      await palette(page, "Add Rectangle Box").click();
      const border = field("Border (px)");
      await border.fill("");
      await border.pressSequentially("2.7");
      await border.blur();
      assert.equal(await border.inputValue(), "2");

      // Typing a negative or decimal value keystroke by keystroke stays possible.
      await page.getByTitle("Toggle Snap to Grid (2mm)").click();
      const x = field("X (mm)");
      await x.fill("");
      await x.pressSequentially("-2.5");
      assert.equal(await x.inputValue(), "-2.5");
      await x.blur();
      assert.equal(await x.inputValue(), "-2.5");
      await page.getByTitle("Toggle Snap to Grid (2mm)").click();

      // With snapping on, a typed value is kept as typed: snapping is for gestures.
      const y = field("Y (mm)");
      await y.fill("");
      await y.pressSequentially("13");
      await y.blur();
      assert.equal(await y.inputValue(), "13.0");

      const rotation = field("Rotation (°)");
      await rotation.fill("");
      await rotation.pressSequentially("45");
      await rotation.blur();
      assert.equal(await rotation.inputValue(), "45");

      // A value that is no finite number stores the fallback.
      const width = field("Width (mm)");
      await width.fill("1e400");
      await width.blur();
      assert.equal(await width.inputValue(), "10.0");

      // Text: one undo step per keystroke; Ctrl+Z in the field is the field's own.
      await palette(page, "Add Text").click();
      const content = field("Text Content");
      await content.fill("");
      await content.pressSequentially("abc");
      await content.blur();
      const undo = page.getByTitle("Undo (Ctrl+Z)");
      for (const expected of ["ab", "a", ""]) {
        await undo.click();
        assert.equal(await content.inputValue(), expected);
      }
      await undo.click();
      assert.equal(await content.inputValue(), "Sample Text");
    } finally {
      await page.context().close();
    }
  });

  test("delete button, stacking buttons and the empty texts", async () => {
    const page = await openDesigner(studio);
    try {
      await inspector(page).getByText("Select an element on canvas to adjust its properties.").waitFor();
      await inspector(page).getByRole("tab", { name: "Layers (0)" }).click();
      await inspector(page).getByText("No elements on canvas.").waitFor();
      await inspector(page).getByRole("tab", { name: "Properties" }).click();

      await palette(page, "Add Text").click();
      await palette(page, "Add QR Code").click();
      await inspector(page).getByRole("button", { name: "Send to Back" }).click();
      await inspector(page).getByRole("tab", { name: "Layers (2)" }).click();
      assert.match(await layerRows(page).nth(0).textContent(), /^QR: /);
      await inspector(page).getByRole("tab", { name: "Properties" }).click();
      await inspector(page).getByRole("button", { name: "Bring to Front" }).click();
      await inspector(page).getByTitle("Delete element").click();
      await inspector(page).getByText("Select an element on canvas to adjust its properties.").waitFor();
      await inspector(page).getByRole("tab", { name: "Layers (1)" }).waitFor();
    } finally {
      await page.context().close();
    }
  });
});

async function waitUntil(check, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
