// Pointer gestures on the designer's canvas, in label millimetres.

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
