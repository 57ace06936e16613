// A job's bytes drawn by `tarvik-print virtual-printer`: the very bytes that
// would reach a printer, through our own reader.
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import net from "node:net";
import path from "node:path";
import { tarvikPrint } from "./paths.mjs";

// Resolves with the first label's PNG bytes; `args` picks the language and resolution.
export async function virtualPrinterImage(job, dir, args = []) {
  const child = spawn(tarvikPrint, ["virtual-printer", "--port", "0", "--out", dir, ...args], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  let printed = "";
  child.stdout.on("data", (chunk) => (printed += chunk.toString()));
  const waitFor = async (pattern) => {
    const deadline = Date.now() + 15000;
    for (;;) {
      const match = pattern.exec(printed);
      if (match) return match;
      if (child.exitCode !== null) throw new Error(`the virtual printer ended: ${printed}`);
      if (Date.now() > deadline) throw new Error(`the virtual printer printed nothing like ${pattern}: ${printed}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  try {
    const port = Number((await waitFor(/127\.0\.0\.1:(\d+);/))[1]);
    await new Promise((resolve, reject) => {
      const socket = net.connect(port, "127.0.0.1", () => socket.end(job));
      socket.on("close", resolve);
      socket.on("error", reject);
    });
    await waitFor(/label-0001\.png/);
    return await fs.readFile(path.join(dir, "label-0001.png"));
  } finally {
    child.kill("SIGTERM");
  }
}
