// `tarvik-print virtual-printer` on a free loopback port, its labels written into `out`.
import { spawn } from "node:child_process";
import { tarvikPrint } from "./paths.mjs";

// `port` resolves once it listens; `waitFor(pattern)` resolves with the first match in
// what it has printed so far or prints within 30 s; `printed()` is all of it.
export function startVirtualPrinter(args, out) {
  const child = spawn(tarvikPrint, ["virtual-printer", "--port", "0", "--out", out, ...args], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  let text = "";
  child.stdout.on("data", (chunk) => (text += chunk.toString()));
  const waitFor = async (pattern) => {
    for (const deadline = Date.now() + 30000; ; await new Promise((resolve) => setTimeout(resolve, 100))) {
      const match = pattern.exec(text);
      if (match) return match;
      if (child.exitCode !== null || Date.now() > deadline) throw new Error(`the virtual printer said: ${text}`);
    }
  };
  const port = waitFor(/127\.0\.0\.1:(\d+);/).then((match) => Number(match[1]));
  return { child, port, waitFor, printed: () => text };
}
