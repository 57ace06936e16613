#!/usr/bin/env node
// A command-line print as a whole process against the floor of sending the same
// bytes: `tarvik-print invoke print_document` to a loopback listener, and `socat`
// sending the job that command sent, run by turns in one run.
//   node bench/cli_print.mjs [ROUNDS]   (TARVIK_PRINT names the executable; default build/tarvik-print)
// Prints the median wall-clock time of each, their ratio, and the shared
// libraries each program needs at start (ldd).
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const exe = path.resolve(process.env.TARVIK_PRINT ?? path.join(repo, "build", "tarvik-print"));
const rounds = Number(process.argv[2] ?? 40);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// A listener in a process of its own (this one blocks while it times a run):
// writes each connection's bytes to DIR/N.bin and prints its port.
function startSink(dir) {
  const script = `
    const net = require("net"), fs = require("fs");
    let n = 0;
    const server = net.createServer((socket) => {
      const chunks = [], id = ++n;
      socket.on("data", (c) => chunks.push(c));
      socket.on("end", () => fs.writeFileSync(${JSON.stringify(dir)} + "/" + id + ".bin", Buffer.concat(chunks)));
      socket.on("error", () => {});
    });
    server.listen(0, "127.0.0.1", () => console.log(server.address().port));`;
  return new Promise((resolve, reject) => {
    const sink = spawn(process.execPath, ["-e", script], { stdio: ["ignore", "pipe", "inherit"] });
    sink.once("error", reject);
    sink.stdout.once("data", (d) => resolve({ port: Number(d.toString().trim()), stop: () => sink.kill() }));
  });
}

function timed(argv, input) {
  const started = process.hrtime.bigint();
  const r = spawnSync(argv[0], argv.slice(1), { input, stdio: ["pipe", "pipe", "pipe"] });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (r.status !== 0) throw new Error(`${argv.join(" ")} failed (${r.status}): ${r.stdout}${r.stderr}`);
  return ms;
}

const waitFor = async (file) => {
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 10));
  return fs.readFileSync(file);
};

function libraries(program) {
  const r = spawnSync("ldd", [program], { encoding: "utf8" });
  return r.stdout.split("\n").filter((l) => l.includes("=>") || l.includes("ld-linux")).length;
}

if (!fs.existsSync(exe)) {
  console.error(`no executable at ${exe} (build first, or set TARVIK_PRINT)`);
  process.exit(1);
}
const socat = spawnSync("sh", ["-c", "command -v socat"], { encoding: "utf8" }).stdout.trim();
if (!socat) {
  console.error("socat is not installed");
  process.exit(1);
}

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tarvik-cli-print-"));
const sink = await startSink(dir);
try {
  const label = JSON.stringify({
    target: { type: "tcp", ip: "127.0.0.1", port: sink.port },
    document: {
      size: { name: "58 x 40", width: 58, height: 40 },
      elements: [
        { type: "text", id: "t1", x: 4, y: 4, content: "Hello", fontSize: "3" },
        { type: "barcode", id: "b1", x: 4, y: 14, content: "12345678", barcodeType: "CODE128", height: 10 },
        { type: "qrcode", id: "q1", x: 40, y: 4, content: "https://example.com/p/1", size: 12 },
      ],
    },
    options: { copies: 1, density: 10, speed: 4, paperType: "gap", autoCut: false },
  });
  const invoke = [exe, "invoke", "print_document", "-"];
  // The job the studio sends, captured once, is what socat sends.
  timed(invoke, label);
  const job = path.join(dir, "job.bin");
  fs.writeFileSync(job, await waitFor(path.join(dir, "1.bin")));
  const send = [socat, "-u", `OPEN:${job}`, `TCP:127.0.0.1:${sink.port}`];
  timed(send);
  const sent = await waitFor(path.join(dir, "2.bin"));
  if (!sent.equals(fs.readFileSync(job))) throw new Error("socat did not send the same bytes");

  const ours = [];
  const floor = [];
  for (let i = 0; i < rounds; i++) {
    // By turns, each going first every other round, so drift in the machine's load hits both.
    if (i % 2) {
      ours.push(timed(invoke, label));
      floor.push(timed(send));
    } else {
      floor.push(timed(send));
      ours.push(timed(invoke, label));
    }
  }
  const a = median(ours);
  const b = median(floor);
  console.log(`command-line print of a ${fs.statSync(job).size}-byte job to a loopback listener, ` +
              `${rounds} runs each by turns (${os.cpus().length} cores, load ${os.loadavg()[0].toFixed(1)})`);
  console.log(`tarvik-print invoke print_document: ${a.toFixed(1)} ms median ` +
              `(min ${Math.min(...ours).toFixed(1)}), ${libraries(exe)} shared libraries at start`);
  console.log(`socat sending the same bytes:        ${b.toFixed(1)} ms median ` +
              `(min ${Math.min(...floor).toFixed(1)}), ${libraries(socat)} shared libraries at start`);
  console.log(`ratio: ${(a / b).toFixed(2)} (goal: at most 1.5)`);
} finally {
  sink.stop();
  fs.rmSync(dir, { recursive: true, force: true });
}
