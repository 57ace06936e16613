import fs from "node:fs/promises";
import path from "node:path";
import { repoDir } from "./paths.mjs";

export const SITE_URL = "https://tarvik.com";

// The built-in catalogue, read from its source: the array is plain builder calls.
export async function loadCatalogue() {
  const source = await fs.readFile(path.join(repoDir, "frontend", "src", "templates", "catalogue.ts"), "utf8");
  const start = source.indexOf("export const LABEL_TEMPLATES");
  const body = source.slice(source.indexOf("[", source.indexOf("=", start)), source.lastIndexOf("];") + 1);
  const sizes = {};
  for (const m of source.matchAll(/const (SIZE_\w+): LabelSize = (\{[^}]*\});/g)) sizes[m[1]] = m[2];
  const prelude = `
    const text = (id, x, y, content, fontSize, bold, width, height) => ({ id, type: "text", x, y, rotation: 0, content, fontSize, bold, width, height });
    const barcode = (id, x, y, content, width, height, showText) => ({ id, type: "barcode", x, y, rotation: 0, content, barcodeType: "CODE128", width, height, showText });
    const qr = (id, x, y, content, size) => ({ id, type: "qrcode", x, y, rotation: 0, content, size, errorCorrection: "M" });
    const line = (id, x, y, width, thickness) => ({ id, type: "line", x, y, rotation: 0, width, thickness });
    const box = (id, x, y, width, height, thickness) => ({ id, type: "box", x, y, rotation: 0, width, height, thickness });
    ${Object.entries(sizes).map(([k, v]) => `const ${k} = ${v};`).join("\n")}
    return ${body};`;
  return new Function("SITE_URL", prelude)(SITE_URL);
}
