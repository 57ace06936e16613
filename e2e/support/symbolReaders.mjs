// What zbarimg and ZXingReader read in a picture file.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

// zbarimg's symbols as { type, text }; none found is an empty list, not a failure.
export async function zbarSymbols(file) {
  try {
    const { stdout } = await run("zbarimg", ["--quiet", file]);
    return stdout
      .split("\n")
      .filter(Boolean)
      .map((line) => ({ type: line.slice(0, line.indexOf(":")), text: line.slice(line.indexOf(":") + 1) }));
  } catch (error) {
    if (error.code === 4) return [];
    throw error;
  }
}

// ZXingReader's symbols as { format, text, corners: [[x, y] x 4] }, at the picture's own
// scale only: its downscaled passes can stop it on an assertion (`lineCount() == 1`) when
// they find a symbol again.
export async function zxingSymbols(file, formats) {
  const { stdout } = await run("ZXingReader", ["-noscale", ...(formats ? ["-format", formats] : []), file]);
  const symbols = [];
  for (const block of stdout.split(/\n(?=Text:)/)) {
    const text = /^Text:\s+"(.*)"$/m.exec(block);
    const format = /^Format:\s+(\S+)/m.exec(block);
    const position = /^Position:\s+(.+)$/m.exec(block);
    if (!text || !format || !position) continue;
    const corners = position[1].trim().split(/\s+/).map((corner) => corner.split("x").map(Number));
    symbols.push({ format: format[1], text: text[1], corners });
  }
  return symbols;
}

// The box around a symbol's corners.
export function cornerBox(corners) {
  const xs = corners.map(([x]) => x), ys = corners.map(([, y]) => y);
  return { left: Math.min(...xs), top: Math.min(...ys), right: Math.max(...xs), bottom: Math.max(...ys) };
}
