#!/usr/bin/env node
// The device scan as a whole process against CUPS's own client listing the same
// printers and jobs: `tarvik-print invoke list_printer_devices` and
// `lpstat -p -o`, run by turns against one private cupsd with QUEUES raw queues
// (a few of them holding jobs).
//   node bench/device_scan.mjs [QUEUES] [ROUNDS]   (as root; TARVIK_PRINT names the executable)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const exe = path.resolve(process.env.TARVIK_PRINT ?? path.join(repo, "build", "tarvik-print"));
const rig = path.join(repo, "tests", "support", "private-cupsd.sh");
const queues = Number(process.argv[2] ?? 50);
const rounds = Number(process.argv[3] ?? 30);
const stuckQueues = 5;
const jobsPerStuckQueue = 3;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

function run(argv, env) {
  const started = process.hrtime.bigint();
  const r = spawnSync(argv[0], argv.slice(1), { env, encoding: "utf8", maxBuffer: 1 << 26 });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (r.status !== 0) throw new Error(`${argv.join(" ")} failed (${r.status}): ${r.stdout}${r.stderr}`);
  return { ms, out: r.stdout };
}

if (process.getuid() !== 0 || !fs.existsSync("/usr/sbin/cupsd")) {
  console.error("device_scan bench: needs root and /usr/sbin/cupsd for a private cupsd");
  process.exit(1);
}
if (!fs.existsSync(exe)) {
  console.error(`no executable at ${exe} (build first, or set TARVIK_PRINT)`);
  process.exit(1);
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-scan-"));
run(["sh", rig, "start", dir]);
try {
  const env = { ...process.env, CUPS_SERVER: path.join(dir, "cups.sock") };
  const job = path.join(dir, "job.tspl");
  fs.writeFileSync(job, "SIZE 58 mm,40 mm\r\nPRINT 1,1\r\n");
  for (let i = 0; i < queues; i++) {
    const name = `Queue_${i}`;
    const stuck = i < stuckQueues;
    run(["sh", rig, "add-queue", dir, name, "--info", i % 2 ? "Shelf labels" : "Back office",
         ...(stuck ? ["--hold"] : [])]);
    for (let j = 0; stuck && j < jobsPerStuckQueue; j++) run(["sh", rig, "submit", dir, name, job, "--title", `job ${j}`]);
  }

  const scan = [exe, "invoke", "list_printer_devices"];
  const lpstat = ["lpstat", "-p", "-o"];
  const devices = JSON.parse(run(scan, env).out).filter((d) => d.deviceType === "spooler");
  const jobs = devices.reduce((sum, d) => sum + d.jobCount, 0);
  if (devices.length !== queues || jobs !== stuckQueues * jobsPerStuckQueue) {
    throw new Error(`the scan saw ${devices.length} queues and ${jobs} jobs`);
  }
  const listed = run(lpstat, env).out.split("\n");
  if (listed.filter((l) => l.startsWith("printer ")).length !== queues) throw new Error("lpstat missed queues");

  const ours = [];
  const floor = [];
  for (let i = 0; i < rounds; i++) {
    if (i % 2) {
      ours.push(run(scan, env).ms);
      floor.push(run(lpstat, env).ms);
    } else {
      floor.push(run(lpstat, env).ms);
      ours.push(run(scan, env).ms);
    }
  }
  const a = median(ours);
  const b = median(floor);
  console.log(`device scan, ${queues} queues (${stuckQueues} holding ${jobsPerStuckQueue} jobs each) on a private ` +
              `cupsd, ${rounds} runs each by turns (${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)})`);
  console.log(`tarvik-print invoke list_printer_devices: ${a.toFixed(1)} ms median (min ${Math.min(...ours).toFixed(1)})`);
  console.log(`lpstat -p -o:                             ${b.toFixed(1)} ms median (min ${Math.min(...floor).toFixed(1)})`);
  console.log(`ratio: ${(a / b).toFixed(2)} (goal: at most 1.0)`);
} finally {
  run(["sh", rig, "stop", dir]);
  fs.rmSync(dir, { recursive: true, force: true });
}
