// A slow TCP printer: the capture-printer tool built beside tarvik-print, reading
// at most `bytesPerSecond` through a small receive buffer, so the studio waits on
// it as on a real printer. Each job is a file in a temporary folder.
import { spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import { tarvikPrint } from "./paths.mjs";

const STATUS_QUERY = Buffer.from([0x1b, 0x21, 0x3f]);

export async function startSlowPrinter(bytesPerSecond) {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-slow-printer-"));
  const tool = path.join(path.dirname(tarvikPrint), "capture-printer");
  const child = spawn(tool, [dir, "--until-stdin-closes", "--pace", String(bytesPerSecond)], { stdio: ["pipe", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    child.once("error", reject);
    readline.createInterface({ input: child.stdout }).once("line", (line) => resolve(Number(line)));
  });
  // Jobs in arrival order, without probes' empty connections and status queries.
  const printedJobs = async () => {
    const names = (await fs.readdir(dir)).filter((n) => /^job-\d+\.bin$/.test(n)).sort();
    const jobs = await Promise.all(names.map((n) => fs.readFile(path.join(dir, n))));
    return jobs.filter((job) => job.length > 0 && !job.equals(STATUS_QUERY));
  };
  return {
    port,
    printedJobs,
    async waitForPrintedJobs(count, timeoutMs = 60000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const jobs = await printedJobs();
        if (jobs.length >= count) return jobs;
        if (Date.now() > deadline) throw new Error(`expected ${count} printed jobs, got ${jobs.length}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    },
    async close() {
      child.stdin.end();
      await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once("exit", resolve)));
      await fs.rm(dir, { recursive: true, force: true });
    },
  };
}
