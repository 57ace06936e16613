// The ^GFA graphic fields of a ZPL job, unpacked by ZPL's documented rules: a
// printer takes exactly the declared byte count, so a count that disagrees with
// the data shifts or drops what follows, and a :Z64: field whose CRC is wrong is
// refused. The independent renderer forgives both, so they are checked here.
import zlib from "node:zlib";

// CRC-16/XMODEM (polynomial 0x1021, start 0) of the base64 text, as ZPL's :Z64: and :B64: carry it.
export function zplCrc(text) {
  let crc = 0;
  for (const byte of Buffer.from(text, "latin1")) {
    crc ^= byte << 8;
    for (let bit = 0; bit < 8; bit++) crc = crc & 0x8000 ? ((crc << 1) ^ 0x1021) & 0xffff : (crc << 1) & 0xffff;
  }
  return crc.toString(16).toUpperCase().padStart(4, "0");
}

// A repeat count: G to Y are 1 to 19, g to z 20 to 400 in twenties; they add up.
const repeatOf = (c) => (c >= "G" && c <= "Y" ? c.charCodeAt(0) - 70 : c >= "g" && c <= "z" ? (c.charCodeAt(0) - 102) * 20 : 0);

// Hex data with ZPL's ASCII compression: repeat counts before a hex digit, "," the
// rest of the row white, "!" the rest of the row black, ":" the row before again.
export function unpackAsciiGraphic(data, bytesPerRow) {
  const rowDigits = bytesPerRow * 2;
  const rows = [];
  let row = "";
  let count = 0;
  const endRow = () => {
    rows.push(row);
    row = "";
  };
  for (const c of data) {
    const repeat = repeatOf(c);
    if (repeat) {
      count += repeat;
      continue;
    }
    if (/[0-9A-Fa-f]/.test(c)) {
      row += c.toUpperCase().repeat(count || 1);
    } else if (c === "," || c === "!") {
      row = row.padEnd(rowDigits, c === "," ? "0" : "F");
    } else if (c === ":") {
      if (row) throw new Error("\":\" in the middle of a row");
      row = rows.length ? rows[rows.length - 1] : "0".repeat(rowDigits);
    } else if (!/\s/.test(c)) {
      throw new Error(`"${c}" is not graphic data`);
    }
    count = 0;
    while (row.length >= rowDigits) {
      const rest = row.slice(rowDigits);
      row = row.slice(0, rowDigits);
      endRow();
      row = rest;
    }
  }
  if (row) endRow();
  return Buffer.from(rows.join(""), "hex");
}

// Each ^GFA field: { at, declared: [total, field bytes, bytes per row], bytes, encoding },
// `bytes` the unpacked data; a broken :Z64: field throws.
export function graphicFields(job) {
  const text = Buffer.isBuffer(job) ? job.toString("latin1") : job;
  const fields = [];
  for (const match of text.matchAll(/\^GFA,(\d+),(\d+),(\d+),([^\^~]*)/g)) {
    const [total, fieldBytes, perRow] = [match[1], match[2], match[3]].map(Number);
    const data = match[4];
    const z64 = /^:Z64:([A-Za-z0-9+/=]+):([0-9A-Fa-f]{4})\s*$/.exec(data);
    let bytes;
    if (z64) {
      const crc = zplCrc(z64[1]);
      if (crc !== z64[2].toUpperCase()) throw new Error(`:Z64: field at ${match.index}: CRC ${z64[2]}, its data's is ${crc}`);
      bytes = zlib.inflateSync(Buffer.from(z64[1], "base64"));
    } else if (data.startsWith(":")) {
      throw new Error(`graphic field at ${match.index}: ${data.slice(0, 8)}... is not read here`);
    } else {
      bytes = unpackAsciiGraphic(data, perRow);
    }
    fields.push({ at: match.index, declared: [total, fieldBytes, perRow], bytes, encoding: z64 ? "Z64" : "ASCII" });
  }
  return fields;
}
