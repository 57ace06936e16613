// Runs the studio window once under Xvfb with a self-check script: the script
// runs in the page once it has loaded, its result is printed, the window closes.
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { tarvikPrint } from "./paths.mjs";

const resultLine = /^self-check: (.*)$/m;
const failureLine = /^self-check failed: (.*)$/m;

// `script` is the body of an async function; what it returns comes back parsed.
export async function runWindow({ script, env = {}, timeoutMs = 60000 }) {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-window-"));
  const scriptFile = path.join(dir, "check.js");
  await fs.writeFile(scriptFile, script);
  const child = spawn(
    "xvfb-run",
    ["-a", "-s", "-screen 0 1600x1000x24", tarvikPrint],
    { env: { ...process.env, TARVIK_SELF_CHECK: scriptFile, ...env }, stdio: ["ignore", "pipe", "pipe"] },
  );
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (c) => (stdout += c));
  child.stderr.on("data", (c) => (stderr += c));
  const timer = setTimeout(() => child.kill("SIGTERM"), timeoutMs);
  const code = await new Promise((resolve) => child.once("exit", (code, signal) => resolve(code ?? signal)));
  clearTimeout(timer);
  await fs.rm(dir, { recursive: true, force: true });
  const failed = failureLine.exec(stdout);
  const found = resultLine.exec(stdout);
  return {
    code,
    stdout,
    stderr,
    failure: failed ? failed[1] : null,
    result: found ? JSON.parse(found[1]) : undefined,
  };
}
