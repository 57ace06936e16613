// The built host, for the tests that hold a copy of one of its rules to the host itself:
// `tarvik-print invoke COMMAND ARGS`, and the job a print command sends to a loopback
// capture printer. The tests skip where no host is built.
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import net from "node:net";
import path from "node:path";

export const hostPath = path.resolve(process.env.TARVIK_PRINT ?? path.join(__dirname, "../../../build/tarvik-print"));

export const hostBuilt = existsSync(hostPath);

export type HostAnswer<T> = { ok: true; value: T } | { ok: false; error: string };

/** The host's answer to one command: its value, or its error text. */
export function invokeHost<T>(command: string, args: Record<string, unknown>): Promise<HostAnswer<T>> {
  return new Promise((resolve, reject) => {
    const child = execFile(hostPath, ["invoke", command, "-"], { encoding: "utf8", maxBuffer: 64 << 20 }, (error, stdout) => {
      const out = stdout.trim();
      if (out === "") {
        reject(error ?? new Error(`tarvik-print invoke ${command} said nothing`));
        return;
      }
      const answer: unknown = JSON.parse(out);
      if (error) resolve({ ok: false, error: String(answer) });
      else resolve({ ok: true, value: answer as T });
    });
    child.stdin?.end(JSON.stringify(args));
  });
}

/**
 * What a print command (print_document, print_batch) sends to a printer: the job as the
 * printer receives it (one byte a character), or the host's error text when it refuses.
 */
export async function printedJob(command: string, args: Record<string, unknown>): Promise<HostAnswer<string>> {
  const chunks: Buffer[] = [];
  const closed: Promise<void>[] = [];
  const server = net.createServer((socket) => {
    socket.on("data", (chunk: Buffer) => chunks.push(chunk));
    closed.push(new Promise((resolve) => socket.on("close", () => resolve())));
    socket.on("end", () => socket.end());
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    const port = (server.address() as net.AddressInfo).port;
    const answer = await invokeHost<unknown>(command, { ...args, target: { type: "tcp", ip: "127.0.0.1", port } });
    if (!answer.ok) return answer;
    await Promise.all(closed);
    return { ok: true, value: Buffer.concat(chunks).toString("latin1") };
  } finally {
    await new Promise<void>((resolve) => server.close(() => resolve()));
  }
}

/** A TSPL job's commands, one a line; a BITMAP's picture bytes are left out of its line. */
export function jobCommands(job: string): string[] {
  const out: string[] = [];
  let at = 0;
  while (at < job.length) {
    const bitmap = /^BITMAP (\d+),(\d+),(\d+),(\d+),(\d+),/.exec(job.slice(at, at + 64));
    if (bitmap) {
      out.push(bitmap[0].slice(0, -1));
      at += bitmap[0].length + Number(bitmap[3]) * Number(bitmap[4]) + 2;
      continue;
    }
    const end = job.indexOf("\r\n", at);
    out.push(job.slice(at, end < 0 ? job.length : end));
    at = end < 0 ? job.length : end + 2;
  }
  return out;
}

export interface TextLine {
  x: number;
  y: number;
  font: string;
  xm: number;
  ym: number;
  /** The text printed, its quotes unescaped. */
  text: string;
}

/** The TEXT commands of a TSPL job: where each printer-font line prints, in which font, what. */
export function textLines(job: string): TextLine[] {
  return jobCommands(job).flatMap((line) => {
    const m = /^TEXT (\d+),(\d+),"([^"]*)",\d+,(\d+),(\d+),(?:\d+,)?"(.*)"$/.exec(line);
    if (!m) return [];
    const text = m[6].replaceAll('\\["]', '"');
    return [{ x: Number(m[1]), y: Number(m[2]), font: m[3], xm: Number(m[4]), ym: Number(m[5]), text }];
  });
}
