// Starts `tarvik-print serve --port 0` and stops it again.
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { tarvikPrint } from "./paths.mjs";

const addressLine = /^Tarvik Print is being served at ((http:\/\/127\.0\.0\.1:(\d+)\/)\?t=([0-9a-f]{64}))$/m;

// The access cookies of the servers started here and not yet stopped: browsers
// launched through browser.mjs get them in every new context, as if the user
// had opened each printed address once.
const live = new Set();
export function liveServerCookies() {
  return [...live].map((server) => server.cookie);
}

// Resolves once the server printed its address. `env` is added to the
// environment; XDG folders point into a fresh temporary home unless given.
// `url` is the served origin with "/" ("http://127.0.0.1:PORT/"), `address`
// the printed one with the run's token, `cookie` what the first load with it
// sets, and `headers` the Cookie header for requests made outside a browser.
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

  const match = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`tarvik-print serve printed no address: ${stderr}`)), timeoutMs);
    child.stdout.on("data", (chunk) => {
      stdout += chunk;
      const found = addressLine.exec(stdout);
      if (found) {
        clearTimeout(timer);
        resolve(found);
      }
    });
    exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(new Error(`tarvik-print serve ended (${code ?? signal}) before serving: ${stderr}`));
    });
  });
  const [, address, url, portText, token] = match;
  const port = Number(portText);
  const cookie = {
    name: `tarvik-print-${port}`,
    value: token,
    url,
    httpOnly: true,
    sameSite: "Strict",
  };

  const server = {
    url,
    port,
    address,
    token,
    cookie,
    headers: { Cookie: `${cookie.name}=${token}` },
    home,
    stdout: () => stdout,
    stderr: () => stderr,
    // Resolves with the exit { code, signal }: a clean stop is code 0.
    async stop() {
      return this.stopWith("SIGTERM");
    },
    async stopWith(signal) {
      live.delete(server);
      if (child.exitCode === null && child.signalCode === null) child.kill(signal);
      const result = await exited;
      await fs.rm(home, { recursive: true, force: true });
      return result;
    },
  };
  live.add(server);
  return server;
}
