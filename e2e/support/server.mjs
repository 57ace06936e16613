// Starts `tarvik-print serve --port 0` and stops it again.
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { tarvikPrint } from "./paths.mjs";

const addressLine = /^Tarvik Print is being served at (http:\/\/127\.0\.0\.1:(\d+)\/)$/m;

// Resolves once the server printed its address. `env` is added to the
// environment; XDG folders point into a fresh temporary home unless given.
export async function startServe({ env = {}, args = [], timeoutMs = 15000 } = {}) {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-serve-"));
  const child = spawn(tarvikPrint, ["serve", "--port", "0", ...args], {
    env: {
      ...process.env,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      ...env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stdout = "";
  let stderr = "";
  child.stderr.on("data", (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({ code, signal })));

  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`tarvik-print serve printed no address: ${stderr}`)), timeoutMs);
    child.stdout.on("data", (chunk) => {
      stdout += chunk;
      const match = addressLine.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    });
    exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`tarvik-print serve ended (${code ?? signal}) before serving: ${stderr}`));
    });
  });
  const port = Number(new URL(url).port);

  return {
    url,
    port,
    home,
    stdout: () => stdout,
    stderr: () => stderr,
    // Resolves with the exit { code, signal }: a clean stop is code 0.
    async stop() {
      return this.stopWith("SIGTERM");
    },
    async stopWith(signal) {
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      const result = await exited;
      await fs.rm(home, { recursive: true, force: true });
      return result;
    },
  };
}
