// Draws the two brand images into public/: the 128 x 128 mark and the 567 x 128 word mark.
// Pure geometry rasterised with 4 x 4 supersampling, written as PNG with Node's zlib.
// Run: node scripts/draw-logos.mjs
import { writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const OUT = join(dirname(fileURLToPath(import.meta.url)), "..", "public");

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
const BARS = [
  [56, 4], [62, 2], [66, 6], [74, 2], [78, 3], [83, 5], [90, 2],
];
function markLayers() {
  const tile = roundedRect(0, 0, 128, 128, 28);
  const label = roundedRect(22, 36, 106, 92, 10);
  const hole = circle(37, 64, 6.5);
  const bars = BARS.map(([x, w]) => roundedRect(x, 48, x + w, 80, 0.01));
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
