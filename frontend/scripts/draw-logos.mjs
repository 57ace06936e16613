// Draws the two brand images into public/: the 128 x 128 mark and the 567 x 128 word mark;
// and the application icons of the Linux package into resources/linux/icons/: the mark at
// 48, 128 and 256 pixels and as SVG (the same shapes, for the scalable icon); and the
// Windows icon, resources/windows/tarvik-print.ico.
// Pure geometry rasterised with 4 x 4 supersampling, written as PNG with Node's zlib.
// Run: node scripts/draw-logos.mjs
import { mkdirSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const OUT = join(dirname(fileURLToPath(import.meta.url)), "..", "public");
const ICONS = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "resources", "linux", "icons");

const hex = (h) => [parseInt(h.slice(1, 3), 16), parseInt(h.slice(3, 5), 16), parseInt(h.slice(5, 7), 16)];
const PURPLE_LIGHT = hex("#8b5cf6");
const PURPLE_DARK = hex("#5b21b6");
const PURPLE = hex("#7c3aed");
const INK = hex("#0f172a");
const WHITE = [255, 255, 255];

function roundedRect(x0, y0, x1, y1, r) {
  return (x, y) => {
    const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
    const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
  };
}

const circle = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;

function segDist(px, py, [ax, ay], [bx, by]) {
  const vx = bx - ax;
  const vy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy || 1)));
  return Math.hypot(px - (ax + t * vx), py - (ay + t * vy));
}

/** A stroked polyline with round joins and caps. */
function stroke(points, width) {
  const half = width / 2;
  return (x, y) => {
    for (let i = 1; i < points.length; i++) if (segDist(x, y, points[i - 1], points[i]) <= half) return true;
    return false;
  };
}

function arc(cx, cy, r, from, to, steps = 16) {
  const pts = [];
  for (let i = 0; i <= steps; i++) {
    const a = from + ((to - from) * i) / steps;
    pts.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return pts;
}

// The mark, in a 128 x 128 space: a purple tile with a white label carrying bars.
const TILE_RADIUS = 28;
const LABEL = [22, 36, 106, 92, 10];
const HOLE = [37, 64, 6.5];
const BAR_TOP = 48;
const BAR_BOTTOM = 80;
const BARS = [
  [56, 4], [62, 2], [66, 6], [74, 2], [78, 3], [83, 5], [90, 2],
];
function markLayers() {
  const tile = roundedRect(0, 0, 128, 128, TILE_RADIUS);
  const label = roundedRect(...LABEL);
  const hole = circle(...HOLE);
  const bars = BARS.map(([x, w]) => roundedRect(x, BAR_TOP, x + w, BAR_BOTTOM, 0.01));
  return (x, y) => {
    if (!tile(x, y)) return null;
    if (label(x, y) && !hole(x, y)) {
      for (const bar of bars) if (bar(x, y)) return PURPLE;
      return WHITE;
    }
    const t = (x + y) / 256;
    return PURPLE_LIGHT.map((c, i) => c + (PURPLE_DARK[i] - c) * t);
  };
}

// Letters of "TARVIK" as strokes in a box 72 high; each entry gives its width.
const GLYPHS = {
  T: { w: 54, strokes: [[[0, 0], [54, 0]], [[27, 0], [27, 72]]] },
  A: { w: 56, strokes: [[[0, 72], [28, 0], [56, 72]], [[11, 46], [45, 46]]] },
  R: {
    w: 50,
    strokes: [[[0, 72], [0, 0], [30, 0], ...arc(30, 19, 19, -Math.PI / 2, Math.PI / 2), [0, 38]], [[24, 38], [50, 72]]],
  },
  V: { w: 56, strokes: [[[0, 0], [28, 72], [56, 0]]] },
  I: { w: 0, strokes: [[[0, 0], [0, 72]]] },
  K: { w: 48, strokes: [[[0, 0], [0, 72]], [[48, 0], [2, 42]], [[16, 29], [48, 72]]] },
};

function wordLayers(markScale, markOffset, textX, textY, strokeWidth, gap) {
  const mark = markLayers();
  const shapes = [];
  let x = textX;
  for (const ch of "TARVIK") {
    const g = GLYPHS[ch];
    for (const s of g.strokes) shapes.push(stroke(s.map(([px, py]) => [x + px, textY + py]), strokeWidth));
    x += g.w + gap;
  }
  return (px, py) => {
    const m = mark((px - markOffset[0]) / markScale, (py - markOffset[1]) / markScale);
    if (m) return m;
    for (const s of shapes) if (s(px, py)) return INK;
    return null;
  };
}

function render(width, height, colourAt, ss = 4) {
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < ss; sy++) {
        for (let sx = 0; sx < ss; sx++) {
          const c = colourAt(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss);
          if (c) {
            r += c[0];
            g += c[1];
            b += c[2];
            a += 1;
          }
        }
      }
      const o = (y * width + x) * 4;
      if (a > 0) {
        rgba[o] = Math.round(r / a);
        rgba[o + 1] = Math.round(g / a);
        rgba[o + 2] = Math.round(b / a);
        rgba[o + 3] = Math.round((255 * a) / (ss * ss));
      }
    }
  }
  return rgba;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const byte of buf) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
}

function png(width, height, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 6; // RGBA
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;
    Buffer.from(rgba.buffer, y * width * 4, width * 4).copy(raw, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    chunk("IDAT", deflateSync(raw, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

writeFileSync(join(OUT, "tarvik-mark.png"), png(128, 128, render(128, 128, markLayers())));
writeFileSync(
  join(OUT, "tarvik-logo.png"),
  png(567, 128, render(567, 128, wordLayers(112 / 128, [4, 8], 152, 28, 16, 20))),
);
console.log("wrote public/tarvik-mark.png and public/tarvik-logo.png");

/** The mark as SVG: the tile's diagonal gradient, the label with its hole, the bars. */
function markSvg() {
  const [x0, y0, x1, y1, r] = LABEL;
  const [cx, cy, hr] = HOLE;
  const css = (c) => `#${c.map((v) => v.toString(16).padStart(2, "0")).join("")}`;
  const label =
    `M${x0 + r} ${y0}H${x1 - r}A${r} ${r} 0 0 1 ${x1} ${y0 + r}V${y1 - r}A${r} ${r} 0 0 1 ${x1 - r} ${y1}` +
    `H${x0 + r}A${r} ${r} 0 0 1 ${x0} ${y1 - r}V${y0 + r}A${r} ${r} 0 0 1 ${x0 + r} ${y0}Z` +
    `M${cx - hr} ${cy}A${hr} ${hr} 0 1 0 ${cx + hr} ${cy}A${hr} ${hr} 0 1 0 ${cx - hr} ${cy}Z`;
  const bars = BARS.map(([x, w]) => `<rect x="${x}" y="${BAR_TOP}" width="${w}" height="${BAR_BOTTOM - BAR_TOP}"/>`).join("");
  return [
    `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">`,
    `<defs><linearGradient id="tile" x1="0" y1="0" x2="128" y2="128" gradientUnits="userSpaceOnUse">` +
      `<stop offset="0" stop-color="${css(PURPLE_LIGHT)}"/><stop offset="1" stop-color="${css(PURPLE_DARK)}"/></linearGradient></defs>`,
    `<rect width="128" height="128" rx="${TILE_RADIUS}" fill="url(#tile)"/>`,
    `<path fill="${css(WHITE)}" fill-rule="evenodd" d="${label}"/>`,
    `<g fill="${css(PURPLE)}">${bars}</g>`,
    `</svg>`,
    "",
  ].join("\n");
}

mkdirSync(ICONS, { recursive: true });
const mark = markLayers();
for (const size of [48, 128, 256]) {
  const scale = 128 / size;
  writeFileSync(join(ICONS, `tarvik-print-${size}.png`), png(size, size, render(size, size, (x, y) => mark(x * scale, y * scale))));
}
writeFileSync(join(ICONS, "tarvik-print.svg"), markSvg());
console.log("wrote resources/linux/icons/tarvik-print-{48,128,256}.png and tarvik-print.svg");

/** A 32-bit DIB icon image: BGRA rows bottom-up, then an all-clear AND mask (the alpha decides). */
function dib(size, rgba) {
  const header = Buffer.alloc(40);
  header.writeUInt32LE(40, 0);
  header.writeInt32LE(size, 4);
  header.writeInt32LE(size * 2, 8);
  header.writeUInt16LE(1, 12);
  header.writeUInt16LE(32, 14);
  const pixels = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = (y * size + x) * 4;
      const to = ((size - 1 - y) * size + x) * 4;
      pixels[to] = rgba[from + 2];
      pixels[to + 1] = rgba[from + 1];
      pixels[to + 2] = rgba[from];
      pixels[to + 3] = rgba[from + 3];
    }
  }
  const mask = Buffer.alloc(Math.ceil(size / 32) * 4 * size);
  return Buffer.concat([header, pixels, mask]);
}

/** The Windows icon: 16, 32 and 48 pixels as DIBs, 256 as PNG (as Windows' own icons are made). */
function ico() {
  const images = [16, 32, 48, 256].map((size) => {
    const scale = 128 / size;
    const rgba = render(size, size, (x, y) => mark(x * scale, y * scale));
    return { size, data: size === 256 ? png(size, size, rgba) : dib(size, rgba) };
  });
  const head = Buffer.alloc(6 + 16 * images.length);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(images.length, 4);
  let offset = head.length;
  images.forEach(({ size, data }, i) => {
    const at = 6 + 16 * i;
    head[at] = size === 256 ? 0 : size;
    head[at + 1] = size === 256 ? 0 : size;
    head.writeUInt16LE(1, at + 4);
    head.writeUInt16LE(32, at + 6);
    head.writeUInt32LE(data.length, at + 8);
    head.writeUInt32LE(offset, at + 12);
    offset += data.length;
  });
  return Buffer.concat([head, ...images.map((i) => i.data)]);
}

const WINDOWS = join(ICONS, "..", "..", "windows");
writeFileSync(join(WINDOWS, "tarvik-print.ico"), ico());
console.log("wrote resources/windows/tarvik-print.ico");
