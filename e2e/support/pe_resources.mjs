// Reads the resources of a Windows executable (PE): which types it has, and the
// strings of its version information.
import fs from "node:fs/promises";

export const RT_ICON = 3;
export const RT_GROUP_ICON = 14;
export const RT_VERSION = 16;

// { types: Map(type id -> [data bytes of each resource]) }
export async function peResources(file) {
  const image = await fs.readFile(file);
  const pe = image.readUInt32LE(0x3c);
  if (image.toString("latin1", pe, pe + 4) !== "PE\0\0") throw new Error(`${file} is not a PE file`);
  const sections = image.readUInt16LE(pe + 6);
  const optionalSize = image.readUInt16LE(pe + 20);
  const optional = pe + 24;
  const magic = image.readUInt16LE(optional);
  const directories = optional + (magic === 0x20b ? 112 : 96);
  const rsrcRva = image.readUInt32LE(directories + 2 * 8);
  const table = optional + optionalSize;
  let base = -1;
  let delta = 0;
  for (let i = 0; i < sections; i++) {
    const at = table + 40 * i;
    const rva = image.readUInt32LE(at + 12);
    const size = image.readUInt32LE(at + 8);
    if (rsrcRva >= rva && rsrcRva < rva + size) {
      base = image.readUInt32LE(at + 20) + (rsrcRva - rva);
      delta = image.readUInt32LE(at + 20) - rva;
    }
  }
  const types = new Map();
  if (base < 0) return { types };
  const entries = (dir) => {
    const count = image.readUInt16LE(dir + 12) + image.readUInt16LE(dir + 14);
    return Array.from({ length: count }, (_, i) => ({
      id: image.readUInt32LE(dir + 16 + 8 * i),
      offset: image.readUInt32LE(dir + 20 + 8 * i),
    }));
  };
  // Type, name, language; the leaves point at the data.
  const leaves = (offset) => {
    if (!(offset & 0x80000000)) {
      const entry = base + offset;
      const rva = image.readUInt32LE(entry);
      return [image.subarray(rva + delta, rva + delta + image.readUInt32LE(entry + 4))];
    }
    return entries(base + (offset & 0x7fffffff)).flatMap((e) => leaves(e.offset));
  };
  for (const type of entries(base)) types.set(type.id, leaves(type.offset));
  return { types };
}

// The StringFileInfo values of a VS_VERSIONINFO block: { CompanyName: "...", ... }.
export function versionStrings(block) {
  const strings = {};
  const text = block.toString("utf16le");
  for (const key of ["CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion", "LegalCopyright"]) {
    const at = text.indexOf(`${key}\0`);
    if (at < 0) continue;
    // The value starts at the next 32-bit boundary after the key.
    let start = at + key.length + 1;
    while (((start * 2) & 3) !== 0 || text[start] === "\0") start++;
    strings[key] = text.slice(start, text.indexOf("\0", start));
  }
  return strings;
}
