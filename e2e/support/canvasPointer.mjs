// Pointer gestures on the designer's canvas, and the pixels it shows.

export async function zoomFactor(page) {
  const text = await page.locator(".ribbon-zoom").textContent();
  return Number(text.replace("%", "")) / 100;
}

// Screen position of a point given in label millimetres.
export async function at(page, xMm, yMm) {
  const box = await page.locator(".label-page").boundingBox();
  const p = 4 * (await zoomFactor(page));
  return { x: box.x + xMm * p, y: box.y + yMm * p };
}

export async function drag(page, from, dx, dy) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  // Small steps, as a hand moves: refused frames then stop close to the limit.
  const steps = Math.max(8, Math.ceil(Math.max(Math.abs(dx), Math.abs(dy)) / 3));
  for (let i = 1; i <= steps; i++) await page.mouse.move(from.x + (dx * i) / steps, from.y + (dy * i) / steps);
  await page.mouse.up();
}

// The RGBA pixels of all canvas layers together within a rectangle of the page
// (page px, as the label surface's offsets count them), as a flat array.
export function canvasPixels(page, rect) {
  return page.evaluate(({ x, y, w, h }) => {
    const layers = [...document.querySelectorAll(".label-page canvas")];
    const surface = document.querySelector(".label-surface");
    const ratio = layers[0].width / layers[0].clientWidth;
    const out = document.createElement("canvas");
    out.width = layers[0].width;
    out.height = layers[0].height;
    const ctx = out.getContext("2d");
    for (const layer of layers) ctx.drawImage(layer, 0, 0);
    const data = ctx.getImageData(
      Math.round((x - surface.offsetLeft) * ratio),
      Math.round((y - surface.offsetTop) * ratio),
      Math.round(w * ratio),
      Math.round(h * ratio),
    ).data;
    return Array.from(data);
  }, rect);
}
