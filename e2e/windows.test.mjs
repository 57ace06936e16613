// The Windows edition (tarvik-print.exe) under Wine, against real parts: the
// loopback capture printer, a COM port of the Wine prefix linked to a socat
// pseudo-terminal, a private cupsd reached through Wine's winspool, the registry
// areas of the port listing, and the Edge window (a stand-in msedge.exe that
// records its arguments, with Linux Chromium on the address it was given).
// Run by scripts/suites/windows.sh, which sets WINEPREFIX and builds the .exe.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { launchChromium } from "./support/browser.mjs";
import { textInBoxLabel } from "./support/labelFile.mjs";
import { startXvfb } from "./support/window.mjs";
import { startCapturePrinter } from "./support/capture.mjs";
import { repoDir, tarvikPrint } from "./support/paths.mjs";
import { peResources, RT_GROUP_ICON, RT_ICON, RT_VERSION, versionStrings } from "./support/pe_resources.mjs";

const run = promisify(execFile);

// Under load Wine now and then ends a process it was starting within
// milliseconds, exit status 1 and no output, before the program ran: such a
// start is tried once more. A program that ran and failed is not.
async function runStartingOnce(command, args) {
  const started = Date.now();
  try {
    return await run(command, args);
  } catch (error) {
    if (error.code !== 1 || Date.now() - started > 1000 || error.stderr || error.stdout) throw error;
    return run(command, args);
  }
}
const exe = path.resolve(process.env.TARVIK_PRINT_EXE ?? path.join(repoDir, "build-windows", "tarvik-print.exe"));
const buildDir = path.dirname(exe);
const prefix = process.env.WINEPREFIX;
const cupsScript = path.join(repoDir, "tests", "support", "private-cupsd.sh");
const cups = (...args) => run("sh", [cupsScript, ...args]);
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const exited = (child) => new Promise((resolve, reject) => {
  child.once("error", reject);
  child.once("exit", (code) => resolve(code));
});
// Z: is the root of the Linux file system in every Wine prefix.
const windowsPath = (p) => "Z:" + p.replaceAll("/", "\\");

// { code, out, err } of one `tarvik-print.exe invoke`; `out` parsed as JSON when it is JSON.
async function invokeWith(program, command, args, env = {}) {
  const child = spawn(program === exe ? "wine" : program, [...(program === exe ? [exe] : []), "invoke", command, JSON.stringify(args)], {
    env: { ...process.env, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let out = "";
  let err = "";
  child.stdout.on("data", (c) => (out += c));
  child.stderr.on("data", (c) => (err += c));
  // Output is complete at `close`; the exit alone is waited for at most 2 s more,
  // in case a Wine service the program started still holds its streams.
  const closed = new Promise((resolve) => child.once("close", resolve));
  const code = await exited(child);
  await Promise.race([closed, delay(2000)]);
  let value;
  try {
    value = JSON.parse(out);
  } catch {
    value = undefined;
  }
  return { code, out, err, value };
}
const invoke = (command, args, env) => invokeWith(exe, command, args, env);
const invokeLinux = (command, args, env) => invokeWith(tarvikPrint, command, args, env);

const reg = (...args) => run("wine", ["reg", ...args]);

function allBytes() {
  return [...Array(256).keys(), 13, 10, 0, 255];
}

const LABEL = {
  size: { name: "58 x 40", width: 58, height: 40 },
  elements: [
    { type: "text", id: "t1", x: 4, y: 4, content: "Größe × 2 • Ünïcode", fontSize: "3" },
    { type: "barcode", id: "b1", x: 4, y: 14, content: "12345678", barcodeType: "code128", height: 10 },
    { type: "qrcode", id: "q1", x: 40, y: 4, content: "https://example.com/ä", size: 12 },
    { type: "box", id: "x1", x: 1, y: 1, width: 56, height: 38, borderWidth: 0.5 },
  ],
};
const OPTIONS = { copies: 2, density: 10, speed: 4, paperType: "gap", autoCut: true };

describe("tarvik-print.exe under Wine", { concurrency: false }, () => {
  before(async () => {
    assert.ok(prefix, "WINEPREFIX must be set (scripts/suites/windows.sh sets it)");
    // Keys under HKLM\HARDWARE are volatile: they live only as long as the wineserver,
    // which would otherwise end a few seconds after each process. `wineserver -p`
    // forks the persistent server and returns.
    assert.equal(await exited(spawn("wineserver", ["-p"], { stdio: "ignore" })), 0, "wineserver -p");
    // The first program of a session starts Wine's services (services.exe,
    // winedevice.exe, plugplay.exe...), which then live as long as the server and
    // keep the standard streams they inherited. Started here without any, they
    // cannot hold a later run's pipes open: with the pipes of execFile they did, and
    // every later run waited for ever for its streams to close.
    await exited(spawn("wine", ["cmd", "/c", "exit"], { stdio: "ignore" }));
  });
  after(async () => {
    await run("wineserver", ["-k"]).catch(() => undefined);
  });

  describe("TCP", () => {
    let printer;
    before(async () => {
      printer = await startCapturePrinter();
    });
    after(async () => printer?.close());

    test("print_raw reaches the capture printer byte for byte", async () => {
      const data = allBytes();
      const r = await invoke("print_raw", { target: { type: "tcp", ip: "127.0.0.1", port: printer.port }, data });
      assert.equal(r.out.trim(), "null", r.err);
      assert.equal(r.code, 0);
      const [job] = await printer.waitForJobs(1);
      assert.deepEqual([...job], data);
    });

    // Winsock's getaddrinfo; "localhost" may give ::1 first, where nothing listens.
    test("print_raw to localhost is resolved and reaches the capture printer", async () => {
      const before = printer.jobs.length;
      const r = await invoke("print_raw", { target: { type: "tcp", ip: "localhost", port: printer.port }, data: [0x41, 0x0a] });
      assert.equal(r.out.trim(), "null", r.err);
      const jobs = await printer.waitForJobs(before + 1);
      assert.deepEqual([...jobs[before]], [0x41, 0x0a]);
    });

    test("print_document sends the very bytes the Linux build sends", async () => {
      const args = { target: { type: "tcp", ip: "127.0.0.1", port: printer.port }, document: LABEL, options: OPTIONS };
      const before = printer.jobs.length;
      const windows = await invoke("print_document", args);
      assert.equal(windows.out.trim(), "null", windows.err);
      const linux = await invokeLinux("print_document", args);
      assert.equal(linux.out.trim(), "null", linux.err);
      const jobs = await printer.waitForJobs(before + 2);
      assert.ok(jobs[before].length > 100);
      // Text outside printable ASCII is drawn by the host: a BITMAP line, no UTF-8 in the job.
      assert.ok(jobs[before].includes(Buffer.from("BITMAP ")), "the text goes out as a BITMAP");
      assert.ok(!jobs[before].includes(Buffer.from("Größe")), "no UTF-8 text reaches the printer");
      assert.deepEqual(jobs[before], jobs[before + 1]);
    });

    // The bundled font has no Chinese; Windows' font folder is where the fallback looks.
    test("text the bundled font lacks is drawn from a font in the Windows font folder, as on Linux", async () => {
      const document = {
        size: { name: "58 x 40", width: 58, height: 40 },
        elements: [{ type: "text", id: "t1", x: 4, y: 4, content: "中文 Größe", fontSize: "3" }],
      };
      const font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
      const placed = path.join(prefix, "drive_c", "windows", "Fonts", "wqy-microhei.ttc");
      const without = await invoke("render_document", { document });
      assert.deepEqual(without.value?.missingCharacters, ["中", "文"], without.err);
      await fs.copyFile(font, placed);
      try {
        const withFont = await invoke("render_document", { document });
        assert.deepEqual(withFont.value?.missingCharacters, [], withFont.err);
        const linux = await invokeLinux("render_document", { document });
        assert.deepEqual(linux.value?.missingCharacters, [], "the Linux build finds the same font through fontconfig");

        const args = { target: { type: "tcp", ip: "127.0.0.1", port: printer.port }, document };
        const before = printer.jobs.length;
        assert.equal((await invoke("print_document", args)).out.trim(), "null");
        assert.equal((await invokeLinux("print_document", args)).out.trim(), "null");
        const jobs = await printer.waitForJobs(before + 2);
        assert.ok(jobs[before].includes(Buffer.from("BITMAP ")));
        assert.deepEqual(jobs[before], jobs[before + 1], "the same font file gives the same dots on both systems");
      } finally {
        await fs.rm(placed, { force: true });
      }
    });

    // A printer answering <ESC>!? with a status byte, and one that never answers.
    test("the status query reads the printer's answer over Winsock, as the Linux build does", async () => {
      const net = (await import("node:net")).default;
      const serve = (answer) =>
        new Promise((resolve) => {
          const server = net.createServer((socket) => {
            let seen = Buffer.alloc(0);
            socket.on("data", (chunk) => {
              seen = Buffer.concat([seen, chunk]);
              if (answer !== null && seen.includes(Buffer.from([0x1b, 0x21, 0x3f]))) socket.write(Buffer.from([answer]));
            });
            socket.on("error", () => undefined);
          });
          server.listen(0, "127.0.0.1", () => resolve(server));
        });
      for (const [answer, expected] of [
        [0x05, { byte: 5, text: "head open, out of paper" }],
        [null, { byte: null, text: "no status answer" }],
      ]) {
        const server = await serve(answer);
        try {
          const args = { target: { type: "tcp", ip: "127.0.0.1", port: server.address().port } };
          const w = await invoke("query_printer_status", args);
          const l = await invokeLinux("query_printer_status", args);
          assert.deepEqual(w.value, l.value, w.err);
          assert.deepEqual(w.value, expected);
        } finally {
          server.close();
        }
      }
    });

    test("failures give the same texts as the Linux build", async () => {
      const closed = await new Promise((resolve) => {
        import("node:net").then(({ default: net }) => {
          const s = net.createServer().listen(0, "127.0.0.1", () => {
            const port = s.address().port;
            s.close(() => resolve(port));
          });
        });
      });
      const cases = [
        ["refused port", "print_raw", { target: { type: "tcp", ip: "127.0.0.1", port: closed }, data: [1] }],
        // Names under .invalid are answered without asking a name server, so nothing leaves the machine.
        ["host name that is not found", "print_raw", { target: { type: "tcp", ip: "printer.invalid", port: 9100 }, data: [1] }],
        ["neither an address nor a name", "print_raw", { target: { type: "tcp", ip: "999.1.1.1", port: 9100 }, data: [1] }],
        ["IPv6 without brackets", "print_raw", { target: { type: "tcp", ip: "::1", port: 9100 }, data: [1] }],
        ["probe of a refused port", "probe_printer_connection", { target: { type: "tcp", ip: "127.0.0.1", port: closed } }],
        ["probe of a host name that is not found", "probe_printer_connection", { target: { type: "tcp", ip: "printer.invalid", port: 9100 } }],
        ["unknown variant", "print_raw", { target: { type: "Serial", portName: "COM1" }, data: [] }],
      ];
      for (const [name, command, args] of cases) {
        const w = await invoke(command, args);
        const l = await invokeLinux(command, args);
        assert.equal(w.out, l.out, name);
        assert.equal(w.code, l.code, name);
      }
      const refused = await invoke("print_raw", cases[0][2]);
      assert.equal(refused.value, `Failed to connect to printer at 127.0.0.1:${closed}: Connection refused`);
    });
  });

  describe("serial COM port on a pseudo-terminal", () => {
    let dir;
    let socat;
    const com = "com27";
    const comLink = () => path.join(prefix, "dosdevices", com);

    before(async () => {
      dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-win-serial-"));
      const a = path.join(dir, "port");
      const b = path.join(dir, "printer");
      socat = spawn("socat", [`pty,raw,echo=0,link=${a}`, `pty,raw,echo=0,link=${b}`], { stdio: "ignore" });
      for (let i = 0; i < 100; i++) {
        try {
          await fs.access(a);
          await fs.access(b);
          break;
        } catch {
          await delay(50);
        }
      }
      await fs.rm(comLink(), { force: true });
      await fs.symlink(await fs.realpath(a), comLink());
    });
    after(async () => {
      socat?.kill();
      await fs.rm(comLink(), { force: true });
      if (dir) await fs.rm(dir, { recursive: true, force: true });
    });

    // Everything the printer side receives until `count` bytes have come.
    async function readPrinterSide(count, timeoutMs = 15000) {
      const handle = await fs.open(path.join(dir, "printer"), fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
      const chunks = [];
      let total = 0;
      const deadline = Date.now() + timeoutMs;
      try {
        while (total < count && Date.now() < deadline) {
          const buffer = Buffer.alloc(4096);
          try {
            const { bytesRead } = await handle.read(buffer, 0, buffer.length, null);
            if (bytesRead > 0) {
              chunks.push(buffer.subarray(0, bytesRead));
              total += bytesRead;
              continue;
            }
          } catch (error) {
            if (error.code !== "EAGAIN") throw error;
          }
          await delay(10);
        }
      } finally {
        await handle.close();
      }
      return Buffer.concat(chunks);
    }

    test("a paced job arrives whole; the remark after the port name is dropped", async () => {
      const data = Array.from({ length: 300 }, (_, i) => (i * 7) % 256);
      const reading = readPrinterSide(data.length);
      const started = Date.now();
      const r = await invoke("print_raw", {
        target: { type: "serial", portName: `${com.toUpperCase()} (Bluetooth printer)`, baudRate: 115200 },
        data,
      });
      const took = Date.now() - started;
      assert.equal(r.out.trim(), "null", r.err);
      assert.deepEqual([...(await reading)], data);
      // 50 ms before, 3 chunks with 20 ms after each, 100 ms after the flush.
      assert.ok(took >= 210, `took ${took} ms`);
    });

    test("the status query reads the printer's answer from the COM port", async () => {
      const handle = await fs.open(path.join(dir, "printer"), fs.constants.O_RDWR | fs.constants.O_NONBLOCK);
      let stop = false;
      // The printer side: answers 0x04 once the query has come.
      const answering = (async () => {
        let seen = Buffer.alloc(0);
        while (!stop) {
          const buffer = Buffer.alloc(64);
          try {
            const { bytesRead } = await handle.read(buffer, 0, buffer.length, null);
            seen = Buffer.concat([seen, buffer.subarray(0, bytesRead)]);
            if (seen.includes(Buffer.from([0x1b, 0x21, 0x3f]))) {
              await handle.write(Buffer.from([0x04]));
              return seen;
            }
          } catch (error) {
            if (error.code !== "EAGAIN") throw error;
          }
          await delay(5);
        }
        return seen;
      })();
      try {
        const r = await invoke("query_printer_status", { target: { type: "serial", portName: "COM27", baudRate: 9600 } });
        assert.equal(r.code, 0, r.err);
        assert.deepEqual(r.value, { byte: 4, text: "out of paper" });
      } finally {
        stop = true;
        await answering;
        await handle.close();
      }
    });

    test("the probe opens the port and names it as given", async () => {
      const r = await invoke("probe_printer_connection", { target: { type: "serial", portName: "COM27 (remark)", baudRate: 0 } });
      assert.deepEqual(r.value, { reachable: true, jobCount: 0, statusText: "Port COM27 (remark) is OPEN & ready (Baud: 9600)", error: null });
    });

    test("a port that does not exist fails with the open message", async () => {
      const r = await invoke("print_raw", { target: { type: "serial", portName: "COM199" }, data: [1] });
      assert.equal(r.code, 1);
      assert.match(r.value, /^Failed to open port 'COM199' at 9600 baud: .+\. Make sure the printer is turned ON and within Bluetooth range\.$/);
      const probe = await invoke("probe_printer_connection", { target: { type: "serial", portName: "COM199" } });
      assert.equal(probe.value.reachable, false);
      assert.equal(probe.value.statusText, "Bluetooth / Serial device offline");
      assert.match(probe.value.error, /^Cannot open port 'COM199': .+\. Make sure the printer is turned on and paired\.$/);
    });
  });

  describe("spooler through Wine's winspool and a private cupsd", () => {
    let dir;
    let env;
    before(async () => {
      dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-win-cups-"));
      await cups("start", dir);
      await cups("add-queue", dir, "Zebra_Label", "--default", "--info", "Zebra Label ZD420");
      await cups("add-queue", dir, "Office_Laser", "--info", "Office Laser", "--model", "Generic Laser");
      env = { CUPS_SERVER: path.join(dir, "cups.sock") };
    });
    after(async () => {
      if (dir) {
        await cups("stop", dir).catch(() => undefined);
        await fs.rm(dir, { recursive: true, force: true });
      }
    });

    async function captured(queue, count, timeoutMs = 20000) {
      const deadline = Date.now() + timeoutMs;
      for (;;) {
        const names = (await fs.readdir(path.join(dir, "capture"))).filter((n) => n.startsWith(`${queue}-`) && !n.endsWith(".part"));
        if (names.length >= count) {
          names.sort((a, b) => Number(a.slice(queue.length + 1)) - Number(b.slice(queue.length + 1)));
          return Promise.all(names.map((n) => fs.readFile(path.join(dir, "capture", n))));
        }
        if (Date.now() > deadline) throw new Error(`${queue}: expected ${count} jobs, found ${names.length}`);
        await delay(100);
      }
    }

    test("list_printer_devices lists the queues as spooler printers", async () => {
      const r = await invoke("list_printer_devices", {}, env);
      assert.equal(r.code, 0, r.err);
      const spooler = r.value.filter((d) => d.deviceType === "spooler");
      const names = spooler.map((d) => d.printerName);
      for (const queue of ["Office_Laser", "Zebra_Label"]) assert.ok(names.includes(queue), JSON.stringify(r.value));
      const zebra = spooler.find((d) => d.printerName === "Zebra_Label");
      assert.equal(zebra.id, "spooler-Zebra_Label");
      assert.equal(zebra.isLikelyPrinter, true, JSON.stringify(zebra));
      assert.equal(zebra.jobCount, 0);
      assert.equal(zebra.status, "ready");
    });

    test("a RAW job reaches the queue's device byte for byte", async () => {
      const data = allBytes();
      const r = await invoke("print_raw", { target: { type: "spooler", printerName: "Zebra_Label" }, data }, env);
      assert.equal(r.out.trim(), "null", r.err);
      const [job] = await captured("Zebra_Label", 1);
      assert.deepEqual([...job], data);
    });

    test("an unknown printer gives the open message, an empty queue and a ready probe", async () => {
      const r = await invoke("print_raw", { target: { type: "spooler", printerName: "No_Such" }, data: [1] }, env);
      assert.equal(r.value, "Failed to open Windows printer 'No_Such'. Check if it is plugged in and turned on.");
      const queue = await invoke("get_printer_queue", { printerName: "No_Such" }, env);
      assert.deepEqual(queue.value, []);
      const probe = await invoke("probe_printer_connection", { target: { type: "spooler", printerName: "No_Such" } }, env);
      assert.deepEqual(probe.value, { reachable: true, jobCount: 0, statusText: "Spooler Ready (0 queued jobs)", error: null });
    });

    // Wine's EnumJobsW lists nothing, so a held job cannot be seen from here; the
    // call itself must still answer an empty list rather than fail.
    test("get_printer_queue answers a list for a held job (empty under Wine)", async () => {
      const file = path.join(dir, "held.txt");
      await fs.writeFile(file, "held job\r\n");
      await cups("submit", dir, "Office_Laser", file, "--hold", "--title", "Held label");
      const r = await invoke("get_printer_queue", { printerName: "Office_Laser" }, env);
      assert.equal(r.code, 0, r.err);
      assert.ok(Array.isArray(r.value));
    });

    // Wine 8 ships a powershell.exe that does nothing and exits 0, so clearing
    // "succeeds" there; with it moved aside, PowerShell is missing as on a
    // Windows without it.
    test("clearing runs powershell from PATH; without it, the could-not-run text", async () => {
      const stub = path.join(prefix, "drive_c", "windows", "system32", "WindowsPowerShell", "v1.0", "powershell.exe");
      const present = await invoke("clear_printer_jobs", { printerName: "O'Brien's Zebra" }, env);
      assert.equal(present.out.trim(), "null", present.err);
      await fs.rename(stub, `${stub}.aside`);
      try {
        const r = await invoke("clear_printer_jobs", { printerName: "O'Brien's Zebra" }, env);
        assert.equal(r.code, 1);
        // The system's file-not-found text, in Wine's words (Windows says "The
        // system cannot find the file specified.").
        assert.equal(r.value, "Failed to execute queue clear: File not found.");
      } finally {
        await fs.rename(`${stub}.aside`, stub);
      }
    });
  });

  describe("registry areas of the port listing", () => {
    const serialcomm = "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM";
    const paired = "HKLM\\SYSTEM\\CurrentControlSet\\Services\\BTHPORT\\Parameters\\Devices\\00112233AABB";
    const bthenum = "HKLM\\SYSTEM\\CurrentControlSet\\Enum\\BTHENUM";
    const spp = `${bthenum}\\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002`;
    const linked = `${spp}\\8&1A2B3C&0&00112233AABB_C00000000\\Device Parameters`;
    const unlinked = `${spp}\\8&1A2B3C&0&000000000000_00000000\\Device Parameters`;

    before(async () => {
      await reg("add", serialcomm, "/v", "TarvikTest0", "/t", "REG_SZ", "/d", "COM41", "/f");
      await reg("add", serialcomm, "/v", "TarvikTest1", "/t", "REG_SZ", "/d", "COM42", "/f");
      await reg("add", serialcomm, "/v", "TarvikTest2", "/t", "REG_SZ", "/d", "COM43", "/f");
      // "Label Printer X1" as UTF-8 with NUL padding.
      const name = Buffer.concat([Buffer.from("Label Printer X1"), Buffer.alloc(4)]).toString("hex");
      await reg("add", paired, "/v", "Name", "/t", "REG_BINARY", "/d", name, "/f");
      await reg("add", linked, "/v", "PortName", "/t", "REG_SZ", "/d", "COM42", "/f");
      await reg("add", unlinked, "/v", "PortName", "/t", "REG_SZ", "/d", "COM43", "/f");
    });
    after(async () => {
      for (const value of ["TarvikTest0", "TarvikTest1", "TarvikTest2"])
        await reg("delete", serialcomm, "/v", value, "/f").catch(() => undefined);
      await reg("delete", "HKLM\\SYSTEM\\CurrentControlSet\\Services\\BTHPORT\\Parameters\\Devices\\00112233AABB", "/f").catch(() => undefined);
      await reg("delete", spp, "/f").catch(() => undefined);
    });

    test("serial map ports are listed; a paired SPP port shows its device; an unlinked one is dropped", async () => {
      const r = await invoke("list_printer_devices", {});
      assert.equal(r.code, 0, r.err);
      const byId = Object.fromEntries(r.value.map((d) => [d.id, d]));
      assert.deepEqual(byId["serial-COM41"], {
        id: "serial-COM41",
        name: "COM41 (serial)",
        detail: "Serial Port",
        deviceType: "serial",
        category: "other",
        status: "ready",
        portName: "COM41",
        printerName: null,
        jobCount: null,
        isLikelyPrinter: false,
        isRecommended: false,
      });
      const bt = byId["serial-COM42"];
      assert.equal(bt.name, "Label Printer X1 (COM42)");
      assert.equal(bt.detail, "Wireless Bluetooth SPP • Paired as 'Label Printer X1'");
      assert.equal(bt.category, "thermal");
      assert.equal(bt.isRecommended, true);
      assert.equal(byId["serial-COM43"], undefined);
    });

    test("auto_detect_printer picks the paired Bluetooth printer", async () => {
      const r = await invoke("auto_detect_printer", {});
      assert.equal(r.code, 0, r.err);
      assert.equal(r.value.id, "serial-COM42");
    });
  });

  describe("launchers", () => {
    test("Bluetooth settings and the driver installer start through cmd", async () => {
      for (const command of ["open_bluetooth_settings", "install_printer_driver"]) {
        const r = await invoke(command, {});
        assert.equal(r.out.trim(), "null", `${command}: ${r.err}`);
      }
      await fs.access(path.join(buildDir, "resources", "printer-driver-installer.exe"));
    });
  });

  describe("the executable and its installer", () => {
    // NSIS takes /D= only unquoted, and Wine quotes an argument with spaces: a folder without.
    const folder = "C:\\TarvikPrintTest";
    const unixFolder = () => path.join(prefix, "drive_c", "TarvikPrintTest");
    const uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\com.tarvik.print.desktop";
    // Whether a Windows path exists, as the prefix's cmd sees it (%VARIABLES% expanded,
    // the user's folders wherever Wine links them).
    const exists = async (windowsPath) => {
      // Separate words: Wine quotes the one with spaces as cmd expects.
      const { stdout } = await run("wine", ["cmd", "/c", "if", "exist", windowsPath, "(echo", "yes)", "else", "(echo", "no)"]);
      return stdout.trim() === "yes";
    };
    const waitUntilGone = async (windowsPath) => {
      for (const end = Date.now() + 30000; Date.now() < end; await delay(300)) if (!(await exists(windowsPath))) return;
      assert.fail(`${windowsPath} is still there`);
    };
    const resourcesOf = async (file) => {
      const { types } = await peResources(file);
      return { types, version: types.has(RT_VERSION) ? versionStrings(types.get(RT_VERSION)[0]) : {} };
    };
    after(async () => {
      await fs.rm(unixFolder(), { recursive: true, force: true });
    });

    test("tarvik-print.exe carries its icon and version information", async () => {
      const { types, version } = await resourcesOf(exe);
      assert.ok(types.get(RT_GROUP_ICON)?.length === 1, "one icon group");
      assert.equal(types.get(RT_ICON)?.length, 4, "16, 32, 48 and 256 pixels");
      assert.deepEqual(
        { ...version, LegalCopyright: undefined },
        {
          CompanyName: "Tarvik",
          FileDescription: "Tarvik Print Desktop",
          FileVersion: "1.0.0",
          ProductName: "Tarvik Print",
          ProductVersion: "1.0.0",
          LegalCopyright: undefined,
        },
      );
      const setup = await resourcesOf(path.join(buildDir, "tarvik-print-setup.exe"));
      assert.equal(setup.version.CompanyName, "Tarvik");
      assert.ok(setup.types.has(RT_GROUP_ICON), "the installer has the studio's icon");
    });

    test("installs silently for all users: program, Start menu entry, desktop shortcut, uninstall entry; uninstalls", async () => {
      await run("wine", [path.join(buildDir, "tarvik-print-setup.exe"), "/S", `/D=${folder}`]);
      const installed = await fs.readFile(path.join(unixFolder(), "tarvik-print.exe"));
      assert.ok(installed.equals(await fs.readFile(exe)), "the installed executable is the one built");
      await fs.access(path.join(unixFolder(), "resources", "printer-driver-installer.exe"));
      await fs.access(path.join(prefix, "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Tarvik Print.lnk"));
      const shortcut = path.join(prefix, "drive_c", "users", "Public", "Desktop", "Tarvik Print.lnk");
      const link = await fs.readFile(shortcut);
      assert.ok(link.includes("tarvik-print.exe") || link.includes(Buffer.from("tarvik-print.exe", "utf16le")), "the shortcut starts the studio");
      const entry = await reg("query", `HKLM\\${uninstallKey}`, "/v", "InstallLocation");
      assert.match(entry.stdout, /InstallLocation\s+REG_SZ\s+C:\\TarvikPrintTest\r?\n/);

      // _?= runs the uninstaller in place, so the call returns when it is done.
      await run("wine", [path.join(unixFolder(), "uninstall.exe"), "/S", `_?=${folder}`]);
      await assert.rejects(fs.access(path.join(unixFolder(), "tarvik-print.exe")));
      await assert.rejects(fs.access(path.join(unixFolder(), "resources", "printer-driver-installer.exe")));
      await assert.rejects(fs.access(shortcut));
      await assert.rejects(reg("query", `HKLM\\${uninstallKey}`));
    });

    test("installs silently for the current user alone, into the user's programs folder; uninstalls", async () => {
      const program = "%LOCALAPPDATA%\\Programs\\Tarvik Print\\tarvik-print.exe";
      await runStartingOnce("wine", [path.join(buildDir, "tarvik-print-setup.exe"), "/S", "/CurrentUser"]);
      assert.ok(await exists(program), "installed in %LOCALAPPDATA%\\Programs");
      assert.ok(await exists("%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Tarvik Print.lnk"), "the user's Start menu entry");
      assert.ok(await exists("%USERPROFILE%\\Desktop\\Tarvik Print.lnk"), "the user's desktop shortcut");
      const entry = await reg("query", `HKCU\\${uninstallKey}`, "/v", "InstallMode");
      assert.match(entry.stdout, /InstallMode\s+REG_SZ\s+CurrentUser/);
      await assert.rejects(reg("query", `HKLM\\${uninstallKey}`), "nothing for all users");

      // Without _?= the uninstaller runs from a copy and the call returns at once.
      const location = (await reg("query", `HKCU\\${uninstallKey}`, "/v", "InstallLocation")).stdout.match(/REG_SZ\s+(.+?)\r?\n/)[1];
      const unixLocation = (await run("winepath", ["-u", location])).stdout.trim();
      await run("wine", [path.join(unixLocation, "uninstall.exe"), "/S"]);
      await waitUntilGone(program);
      await waitUntilGone("%USERPROFILE%\\Desktop\\Tarvik Print.lnk");
      assert.equal(await exists("%APPDATA%\\Microsoft\\Windows\\Start Menu\\Programs\\Tarvik Print.lnk"), false);
      await assert.rejects(reg("query", `HKCU\\${uninstallKey}`));
    });
  });

  describe("the studio window in Edge's app mode", () => {
    let dir;
    let studio;
    let studioExit;
    let xvfb;
    let browser;
    let page;
    let address;
    let windowEnv;
    const edgeKey = "HKCU\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";

    before(async () => {
      dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-win-window-"));
      // A display, so that the stand-in Edge opens a window the studio can bring to the front.
      xvfb = await startXvfb();
      const fakeEdge = path.join(buildDir, "test-tools", "msedge.exe");
      await reg("add", edgeKey, "/ve", "/t", "REG_SZ", "/d", windowsPath(fakeEdge), "/f");
      // The text holds what would end an HTML script element: the label reaches the page inside one.
      await fs.writeFile(path.join(dir, "first.json"), JSON.stringify(textInBoxLabel("First", "A-01 </script><b>x")));
      await fs.writeFile(path.join(dir, "second.json"), JSON.stringify(textInBoxLabel("Second", "B-02")));
      windowEnv = {
        ...process.env,
        DISPLAY: xvfb.display,
        TARVIK_FAKE_EDGE_LOG: windowsPath(path.join(dir, "edge.log")),
        TARVIK_FAKE_EDGE_STOP: windowsPath(path.join(dir, "close")),
      };
      studio = spawn("wine", [exe, windowsPath(path.join(dir, "first.json"))], { env: windowEnv, stdio: ["ignore", "pipe", "pipe"] });
      studio.stdout.resume();
      studio.stderr.resume();
      studioExit = new Promise((resolve) => studio.once("exit", (code) => resolve(code)));
    });
    after(async () => {
      await browser?.close();
      await fs.writeFile(path.join(dir, "close"), "").catch(() => undefined);
      if (studio && studio.exitCode === null) {
        const code = await Promise.race([studioExit, delay(10000).then(() => "timeout")]);
        if (code === "timeout") studio.kill();
      }
      await reg("delete", edgeKey, "/f").catch(() => undefined);
      await xvfb?.stop();
      if (dir) await fs.rm(dir, { recursive: true, force: true });
    });

    const edgeLog = async () => (await fs.readFile(path.join(dir, "edge.log"), "utf8").catch(() => "")).split("\n").filter(Boolean);

    async function edgeLogLine(matches, timeoutMs = 30000) {
      for (const deadline = Date.now() + timeoutMs; ; await delay(200)) {
        const line = (await edgeLog()).find(matches);
        if (line) return line;
        if (Date.now() > deadline) throw new Error(`the stand-in msedge.exe did not log it: ${JSON.stringify(await edgeLog())}`);
      }
    }

    // The designer shows `toast` and the label's two elements.
    async function designerShows(toast) {
      await page.waitForFunction(
        (text) =>
          location.pathname === "/designer" &&
          [...document.querySelectorAll('[role="status"]')].some((n) => n.textContent.includes(text)) &&
          [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "Print Label (2)"),
        toast,
        { timeout: 30000 },
      );
    }

    test("Edge gets the app address and its own profile; the page opens the label named at the start", async () => {
      const line = await edgeLogLine((l) => l.includes("--app="));
      // The printed address of browser mode, with the run's access key.
      const app = /--app=(http:\/\/127\.0\.0\.1:47321\/\?t=[0-9a-f]{64})(\s|$)/.exec(line);
      assert.ok(app, line);
      address = app[1];
      // One argument, quoted because the folder name has spaces.
      assert.match(line, / "--user-data-dir=[A-Z]:\\[^"]*\\Tarvik Print\\Edge profile"( |$)/);

      browser = await launchChromium();
      const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
      page = await context.newPage();
      // Without the key the page is refused; the keyed address sets the cookie.
      const refused = await page.goto(new URL("/printers", address).href);
      assert.equal(refused.status(), 403);
      await page.goto(address);
      assert.equal(new URL(page.url()).search, "", "the key leaves the address bar");
      await designerShows('Imported "First"!');
    });

    test("the printers page works in the window and a command goes through the Windows build's bridge", async () => {
      await page.goto(new URL("/printers", address).href);
      await page.getByText(/^DETECTED PORTS & PRINTERS \(\d+\)$/).waitFor({ timeout: 20000 });
      const answer = await page.evaluate(() => window.invoke("probe_printer_connection", { target: { type: "spooler", printerName: "None" } }));
      assert.deepEqual(answer, { reachable: true, jobCount: 0, statusText: "Spooler Ready (0 queued jobs)", error: null });
      // The label named at the start was taken once: this new page does not open it again.
      await delay(2500);
      assert.equal(new URL(page.url()).pathname, "/printers");
    });

    test("a second start hands its label to the running studio and brings the minimised window to the front", async () => {
      // The stand-in minimised its window when it opened.
      await edgeLogLine((l) => l === "window not in front");
      const second = await run("wine", [exe, windowsPath(path.join(dir, "second.json"))], { env: windowEnv });
      assert.equal(second.stdout, "Tarvik Print is already open; the label second.json opens in its designer.\n");
      await designerShows('Imported "Second"!');
      await edgeLogLine((l) => l === "window in front");
      assert.equal((await edgeLog()).filter((l) => l.includes("--app=")).length, 1, "no second window");
    });

    test("browser mode on the window's port prints the running studio's address", async () => {
      const served = await run("wine", [exe, "serve"], { env: windowEnv });
      assert.equal(served.stdout.trim(), `Tarvik Print is already being served at ${address}`);
    });

    test("closing Edge ends the studio", async () => {
      await fs.writeFile(path.join(dir, "close"), "");
      const code = await Promise.race([studioExit, delay(15000).then(() => "still running")]);
      assert.equal(code, 0);
    });
  });
});
