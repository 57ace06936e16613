// The studio's stored data, kept by the host in files: seeded before a page
// loads, read back from a page through the host's own command.
import fs from "node:fs/promises";
import path from "node:path";

export const dataFolder = (server) => path.join(server.home, "data", "tarvik-print", "data");

// Every stored key gone: the studio starts from its seeds and defaults. The designer's
// draft is written after every change, so a write a page sent before goes first:
// commands run in arrival order, and this call comes after it.
export async function clearStored(server) {
  if (server.url && server.headers) {
    await fetch(new URL("/invoke", server.url), {
      method: "POST",
      headers: { ...server.headers, "Content-Type": "application/json" },
      body: JSON.stringify({ cmd: "read_stored_data", args: {} }),
    });
  }
  await fs.rm(dataFolder(server), { recursive: true, force: true });
}

// Puts `value` (text, or null for none) under `key` before the next page loads.
export async function seedStored(server, key, value) {
  const file = path.join(dataFolder(server), `${key}.json`);
  if (value === null) return fs.rm(file, { force: true });
  await fs.mkdir(path.dirname(file), { recursive: true });
  await fs.writeFile(file, value);
}

// The text stored under `key`, as the host reads it; null when there is none.
export function readStored(page, key) {
  return page.evaluate(async (k) => (await invoke("read_stored_data")).values[k] ?? null, key);
}

// Writes `value` under `key` through the host, as the page itself would.
export function writeStored(page, key, value) {
  return page.evaluate(([k, v]) => invoke("write_stored_key", { key: k, value: v }), [key, value]);
}
