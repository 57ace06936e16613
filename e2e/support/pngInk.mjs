// A PNG read as ink (1 where dark) in Node, without a browser: grey, grey with
// alpha, RGB and RGBA at 8 bits, and grey at 1, 2 or 4 bits, not interlaced;
// the two renderers of these tests write nothing else. A transparent pixel is
// paper.
import zlib from "node:zlib";

function chunks(png) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!png.subarray(0, 8).equals(signature)) throw new Error("not a PNG");
  const out = [];
  for (let at = 8; at + 8 <= png.length; ) {
    const length = png.readUInt32BE(at);
    out.push({ type: png.toString("latin1", at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return out;
}

const paeth = (a, b, c) => {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
};

export function pngInk(png) {
  const all = chunks(png);
  const header = all.find((c) => c.type === "IHDR").data;
  const width = header.readUInt32BE(0), height = header.readUInt32BE(4);
  const depth = header[8], colour = header[9], interlace = header[12];
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour];
  if (!channels || interlace !== 0 || (depth !== 8 && !(colour === 0 && [1, 2, 4].includes(depth)))) {
    throw new Error(`PNG colour type ${colour} at ${depth} bits (interlace ${interlace}) is not read here`);
  }
  const transparent = all.find((c) => c.type === "tRNS");
  const clearGrey = colour === 0 && transparent ? transparent.data.readUInt16BE(0) : -1;
  const raw = zlib.inflateSync(Buffer.concat(all.filter((c) => c.type === "IDAT").map((c) => c.data)));
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= step ? out[i - step] : 0, b = above[i], c = i >= step ? above[i - step] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`PNG filter ${filter} is unknown`);
      out[i] = (line[i] + predictor) & 0xff;
    }
  }
  const ink = new Uint8Array(width * height);
  const max = (1 << depth) - 1;
  for (let y = 0; y < height; y++) {
    const row = rows.subarray(y * stride, (y + 1) * stride);
    for (let x = 0; x < width; x++) {
      let grey, alpha = 255;
      if (depth < 8) {
        const bit = x * depth;
        grey = (row[bit >> 3] >> (8 - depth - (bit & 7))) & max;
        if (grey === clearGrey) alpha = 0;
        grey = Math.round((grey * 255) / max);
      } else {
        const p = row.subarray(x * channels, (x + 1) * channels);
        grey = channels >= 3 ? (p[0] + p[1] + p[2]) / 3 : p[0];
        if (channels === 2 || channels === 4) alpha = p[channels - 1];
        if (grey === clearGrey) alpha = 0;
      }
      ink[y * width + x] = alpha >= 128 && grey < 128 ? 1 : 0;
    }
  }
  return { width, height, ink };
}

// The top-left width x height of a picture's ink, paper where it is smaller.
export function cropInk({ width, height, ink }, toWidth, toHeight) {
  const out = new Uint8Array(toWidth * toHeight);
  for (let y = 0; y < Math.min(height, toHeight); y++) {
    for (let x = 0; x < Math.min(width, toWidth); x++) out[y * toWidth + x] = ink[y * width + x];
  }
  return out;
}
