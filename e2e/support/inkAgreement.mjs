// How far two 1-bit pictures of the same label agree, allowing one dot either way:
// precision is the share of the first's ink with ink of the second within one dot,
// recall the same the other way round; F1 is their harmonic mean.
export function inkAgreement(drawn, printed, width, height) {
  const near = (ink, x, y) => {
    for (let dy = -1; dy <= 1; dy++) {
      const yy = y + dy;
      if (yy < 0 || yy >= height) continue;
      for (let dx = -1; dx <= 1; dx++) {
        const xx = x + dx;
        if (xx >= 0 && xx < width && ink[yy * width + xx]) return true;
      }
    }
    return false;
  };
  let drawnInk = 0, drawnHit = 0, printedInk = 0, printedHit = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      if (drawn[i]) {
        drawnInk++;
        if (near(printed, x, y)) drawnHit++;
      }
      if (printed[i]) {
        printedInk++;
        if (near(drawn, x, y)) printedHit++;
      }
    }
  }
  const precision = drawnInk ? drawnHit / drawnInk : 0;
  const recall = printedInk ? printedHit / printedInk : 0;
  const f1 = precision + recall ? (2 * precision * recall) / (precision + recall) : 0;
  return { precision, recall, f1, drawnInk, printedInk };
}

// The label page's canvas as ink (1 where dark), one entry per canvas pixel; runs in the page.
export function readCanvasInk() {
  {
    const pageEl = document.querySelector(".label-page");
    const surface = document.querySelector(".label-surface");
    const layers = [...pageEl.querySelectorAll("canvas")];
    const width = Number(pageEl.dataset.pageWidth);
    const height = Number(pageEl.dataset.pageHeight);
    const out = document.createElement("canvas");
    out.width = width;
    out.height = height;
    const ctx = out.getContext("2d");
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, width, height);
    for (const layer of layers) {
      ctx.drawImage(layer, surface.offsetLeft, surface.offsetTop, layer.clientWidth, layer.clientHeight);
    }
    const data = ctx.getImageData(0, 0, width, height).data;
    const ink = new Array(width * height);
    for (let i = 0; i < ink.length; i++) ink[i] = data[i * 4] < 128 && data[i * 4 + 1] < 128 && data[i * 4 + 2] < 128 ? 1 : 0;
    return { width, height, ink };
  }
}

// A PNG (base64) as ink, decoded by the page; runs in the page.
export async function readPngInk(b64) {
  {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    const ink = new Array(c.width * c.height);
    for (let i = 0; i < ink.length; i++) ink[i] = data[i * 4] < 128 ? 1 : 0;
    return { width: c.width, height: c.height, ink };
  }
}

export const canvasInk = (page) => page.evaluate(readCanvasInk);
export const pngInk = (page, png) => page.evaluate(readPngInk, png);

// The agreement of the canvas with a printed PNG over the area both cover; runs in the page
// with the three functions above defined.
export async function pageAgreement(png) {
  const drawn = readCanvasInk();
  const printed = await readPngInk(png);
  const width = Math.min(drawn.width, printed.width);
  const height = Math.min(drawn.height, printed.height);
  const crop = (p) => {
    const out = new Array(width * height);
    for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) out[y * width + x] = p.ink[y * p.width + x];
    return out;
  };
  return inkAgreement(crop(drawn), crop(printed), width, height);
}
