// The printers page and the "Connect Thermal Printer" dialog in Chromium, against
// `tarvik-print serve` with a private cupsd whose raw queues capture every job.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { startCapturePrinter, tcpDevice } from "./support/capture.mjs";
import { artifactsDir, repoDir, tarvikPrint } from "./support/paths.mjs";
import { openStudio } from "./support/studio.mjs";
import { clearStored, readStored, seedStored, writeStored } from "./support/storedData.mjs";

const run = promisify(execFile);
const cupsScript = path.join(repoDir, "tests", "support", "private-cupsd.sh");
const cups = (...args) => run("sh", [cupsScript, ...args]);

// Queues in the order lpadmin creates them; the device list ranks them differently.
const QUEUES = [
  ["Office_Laser", ["--info", "Office Laser", "--model", "Generic Laser"]],
  ["Zebra_Label", ["--default", "--info", "Zebra Label ZD420"]],
  ["Stuck_Thermal", ["--hold", "--info", "Back Room Thermal"]],
];
const RANKED = ["Zebra_Label", "Stuck_Thermal", "Office_Laser"];

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe("printers page and connection dialog", () => {
  let dir;
  let cupsEnv;
  let studio;

  // The finished jobs of one queue, oldest first, as the capture backend wrote them.
  async function capturedJobs(queue) {
    const names = (await fs.readdir(path.join(dir, "capture"))).filter((n) => n.startsWith(`${queue}-`) && !n.endsWith(".part"));
    names.sort((a, b) => Number(a.slice(queue.length + 1)) - Number(b.slice(queue.length + 1)));
    return Promise.all(names.map((n) => fs.readFile(path.join(dir, "capture", n))));
  }

  async function waitForJobs(queue, count, timeoutMs = 15000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const jobs = await capturedJobs(queue);
      if (jobs.length >= count) return jobs;
      if (Date.now() > deadline) throw new Error(`${queue}: expected ${count} captured jobs, found ${jobs.length}`);
      await delay(100);
    }
  }

  async function invoke(command, args) {
    const { stdout } = await run(tarvikPrint, ["invoke", command, JSON.stringify(args)], { env: { ...process.env, ...cupsEnv } });
    return JSON.parse(stdout);
  }

  // Each test gets a fresh browser context: empty local storage.
  async function openPage(pathname) {
    const page = await studio.newPage(pathname);
    return page;
  }

  async function deviceRowNames(page) {
    return page.locator('[data-testid="detected-devices"] .detected-name').allTextContents();
  }

  async function waitForRows(page, atLeast) {
    await page.waitForFunction(
      (n) => document.querySelectorAll('[data-testid="detected-devices"] .detected-name').length >= n,
      atLeast,
    );
  }

  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-e2e-printers-"));
    await cups("start", dir);
    for (const [name, options] of QUEUES) await cups("add-queue", dir, name, ...options);
    cupsEnv = { CUPS_SERVER: path.join(dir, "cups.sock") };
    studio = await openStudio({ env: cupsEnv });
    await fs.mkdir(artifactsDir, { recursive: true });
  });

  after(async () => {
    await studio?.close();
    if (dir) {
      await cups("stop", dir).catch(() => undefined);
      await fs.rm(dir, { recursive: true, force: true });
    }
  });

  test("lists the CUPS queues ranked, connects the recommended one by itself", async () => {
    const page = await openPage("/printers");
    try {
      await waitForRows(page, QUEUES.length);
      const names = (await deviceRowNames(page)).filter((n) => RANKED.includes(n));
      assert.deepEqual(names, RANKED);

      const zebraRow = page.locator('[data-device-id="spooler-Zebra_Label"]');
      await zebraRow.getByText("Recommended").waitFor();
      // Nothing was remembered, so the scan connected the recommended queue.
      await zebraRow.getByText("Active").waitFor();
      await page.locator(".connected-card").getByText("Zebra_Label", { exact: true }).waitFor();
      await page.locator(".connected-card").getByText("Direct Driver", { exact: true }).waitFor();
      const count = await page.getByText(/^DETECTED PORTS & PRINTERS \(\d+\)$/).textContent();
      assert.equal(count, `DETECTED PORTS & PRINTERS (${(await deviceRowNames(page)).length})`);
      await page.screenshot({ path: path.join(artifactsDir, "printers-page.png") });
    } finally {
      await page.context().close();
    }
  });

  test("a picked queue gets the exact test label and the calibration feed", async () => {
    // What the host sends for the test label, learnt from a loopback capture printer. The
    // label names its target, so the address line is swapped for the queue's name.
    const printer = await startCapturePrinter();
    let tcpJob;
    try {
      await invoke("test_print", { target: { type: "tcp", ip: "127.0.0.1", port: printer.port } });
      [tcpJob] = await printer.waitForJobs(1);
    } finally {
      await printer.close();
    }
    const tcpTargetLine = `"Target: 127.0.0.1:${printer.port}"`;
    assert.ok(tcpJob.toString("latin1").startsWith("SIZE 58 mm,40 mm\r\n"));
    assert.ok(tcpJob.toString("latin1").includes(tcpTargetLine));
    const expected = Buffer.from(tcpJob.toString("latin1").replace(tcpTargetLine, '"Target: Office_Laser"'), "latin1");

    const page = await openPage("/printers");
    try {
      await waitForRows(page, QUEUES.length);
      await page.locator('[data-device-id="spooler-Office_Laser"]').click();
      await page.locator(".connected-card").getByText("Office_Laser", { exact: true }).waitFor();
      await page.getByText("Connected to Office_Laser").waitFor();

      await page.getByRole("button", { name: "Test Label" }).click();
      await page.getByText("Test label sent successfully to Office_Laser!").waitFor();
      const [testJob] = await waitForJobs("Office_Laser", 1);
      assert.ok(testJob.equals(expected), "the queue received the test label byte for byte");

      await page.getByRole("button", { name: "Calibrate Sensor" }).click();
      await page.getByText("Fed 1 label / calibrated gap sensor on Office_Laser").waitFor();
      const jobs = await waitForJobs("Office_Laser", 2);
      assert.equal(jobs[1].toString("latin1"), "FORMFEED\r\n");
    } finally {
      await page.context().close();
    }
  });

  test("a queue with held jobs shows them; Clear Queue empties it and the rescan drops the badge", async () => {
    const jobFile = path.join(dir, "held.txt");
    await fs.writeFile(jobFile, "SIZE 58 mm,40 mm\r\nPRINT 1,1\r\n");
    await cups("submit", dir, "Stuck_Thermal", jobFile, "--title", "Held label one");
    await cups("submit", dir, "Stuck_Thermal", jobFile, "--title", "Held label two");
    assert.equal((await invoke("get_printer_queue", { printerName: "Stuck_Thermal" })).length, 2);

    const page = await openPage("/printers");
    try {
      await waitForRows(page, QUEUES.length);
      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const dialog = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      const card = dialog.locator('[data-device-id="spooler-Stuck_Thermal"]');
      await card.getByText("2 stuck job(s)", { exact: true }).waitFor();

      // Selected, the health panel lists the blocking jobs.
      await card.getByRole("button", { name: "Select", exact: true }).click();
      await dialog.getByText("Live Connection Health: Stuck_Thermal").waitFor();
      await dialog.getByTestId("health-pill").getByText("2 Stuck in Spooler").waitFor();
      await dialog.getByText("⚠️ Stuck Print Queue (2 jobs blocking printer)").waitFor();
      await dialog.getByText(/^Job #\d+: Held label one$/).waitFor();
      await dialog.screenshot({ path: path.join(artifactsDir, "printer-dialog.png") });

      await card.getByRole("button", { name: "Clear Queue", exact: true }).click();
      await card.getByText("2 stuck job(s)", { exact: true }).waitFor({ state: "detached" });
      await dialog.getByTestId("health-pill").getByText("Ready to Print").waitFor();
      assert.deepEqual(await invoke("get_printer_queue", { printerName: "Stuck_Thermal" }), []);
      assert.equal(await card.getByRole("button", { name: "Clear Queue", exact: true }).count(), 0);
      await dialog.getByRole("button", { name: "Done" }).click();
      await page.getByText("Cleared all stuck print jobs for Stuck_Thermal").waitFor();
    } finally {
      await page.context().close();
    }
  });

  test("a restart keeps the connected device and the serial baud rate", async () => {
    // A serial line: one end of a socat pseudo-terminal pair stands in for the printer's port.
    const link = path.join(dir, "ttyPrinter");
    const socat = spawn("socat", [`pty,raw,echo=0,link=${link}`, `pty,raw,echo=0,link=${link}-peer`], { stdio: "ignore" });
    const page = await openPage("/printers");
    try {
      for (let i = 0; i < 100 && !(await fs.stat(link).catch(() => null)); i++) await delay(50);

      // A spooler queue picked by a click survives a reload.
      await waitForRows(page, QUEUES.length);
      await page.locator('[data-device-id="spooler-Office_Laser"]').click();
      await page.getByText("Connected to Office_Laser").waitFor();
      await page.reload();
      await waitForRows(page, QUEUES.length);
      await page.locator('[data-device-id="spooler-Office_Laser"]').getByText("Active").waitFor();
      await page.locator(".connected-card").getByText("Office_Laser", { exact: true }).waitFor();

      // A serial device remembered from an earlier run (the host lists no pseudo-terminals).
      const serial = {
        id: `serial-${link}`, name: `${link} Printer`, detail: "Serial Port", deviceType: "serial", isLikelyPrinter: true,
        portName: link, printerName: null, jobCount: null, isRecommended: true, category: "thermal", status: "ready",
      };
      await writeStored(page, "tarvik_printer_last_device", JSON.stringify(serial));
      await page.reload();
      await page.locator(".connected-card").getByText("Bluetooth (9600 baud)").waitFor();

      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const dialog = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      await dialog.getByText(`Port ${link} is OPEN & ready (Baud: 9600)`).waitFor();
      await dialog.getByRole("combobox", { name: "Baud Rate:" }).selectOption("19200");
      await dialog.getByText(`Port ${link} is OPEN & ready (Baud: 19200)`).waitFor();

      await page.reload();
      await page.locator(".connected-card").getByText(`${link} Printer`, { exact: true }).waitFor();
      await page.locator(".connected-card").getByText("Bluetooth (19200 baud)").waitFor();
      assert.equal(await readStored(page, "tarvik_printer_baud_rate"), "19200");
      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const reopened = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      // The shell probed the remembered port at the remembered rate as the page came up.
      await reopened.getByText(`Port ${link} is OPEN & ready (Baud: 19200)`).waitFor();
      assert.equal(await reopened.getByRole("combobox", { name: "Baud Rate:" }).inputValue(), "19200");
    } finally {
      await page.context().close();
      socat.kill("SIGTERM");
    }
  });

  test("the health panel shows what a network printer answers to the status query", async () => {
    // The virtual printer answers <ESC>!? with the status byte it is given: 0x24.
    const out = await fs.mkdtemp(path.join(dir, "virtual-"));
    const printer = spawn(tarvikPrint, ["virtual-printer", "--port", "0", "--status", "36", "--out", out], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    try {
      const port = await new Promise((resolve, reject) => {
        let text = "";
        printer.stdout.on("data", (chunk) => {
          text += chunk.toString();
          const match = /127\.0\.0\.1:(\d+);/.exec(text);
          if (match) resolve(Number(match[1]));
        });
        printer.once("exit", () => reject(new Error("the virtual printer did not start")));
      });
      // Stored before the page's first script: the page's own first scan would
      // otherwise connect the recommended queue on its own.
      const device = JSON.stringify(tcpDevice(port, "Virtual Printer"));
      await clearStored(studio.server);
      await seedStored(studio.server, "tarvik_printer_last_device", device);
      const page = await context.newPage();
      await page.goto(new URL("/printers", studio.server.url).href);
      await page.getByRole("button", { name: "Select / Add Printer" }).click();
      const dialog = page.getByRole("dialog", { name: "Connect Thermal Printer" });
      await dialog.getByText(`TCP Printer connected at 127.0.0.1:${port}`).waitFor();
      await dialog.getByTestId("printer-status").getByText("Printer status: out of paper, printing").waitFor();
    } finally {
      await context.close();
      printer.kill("SIGTERM");
    }
  });

  test("figures: navigation to an interactive printers page", async () => {
    const runs = [];
    const scans = [];
    const context = await studio.browser.newContext({ viewport: { width: 1200, height: 800 } });
    // Records, in page time since navigation start, when the page's controls are in the
    // document (React has committed and its handlers are live) and when the scan's rows appear.
    await context.addInitScript(() => {
      const marks = {};
      window.__tarvikMarks = marks;
      const observer = new MutationObserver(() => {
        if (marks.interactive === undefined) {
          const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Select / Add Printer");
          if (button && !button.disabled) marks.interactive = performance.now();
        }
        if (marks.scanned === undefined && document.querySelector('[data-device-id="spooler-Zebra_Label"]')) {
          marks.scanned = performance.now();
        }
        if (marks.interactive !== undefined && marks.scanned !== undefined) observer.disconnect();
      });
      observer.observe(document, { childList: true, subtree: true });
    });
    try {
      const page = await context.newPage();
      for (let i = 0; i < 7; i++) {
        await page.goto(new URL("/printers", studio.server.url).href);
        const marks = await (
          await page.waitForFunction(() => {
            const m = window.__tarvikMarks;
            return m && m.interactive !== undefined && m.scanned !== undefined ? m : false;
          })
        ).jsonValue();
        runs.push(marks.interactive);
        scans.push(marks.scanned);
      }
    } finally {
      await context.close();
    }
    const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const fmt = (xs) => xs.map((x) => x.toFixed(0)).join(", ");
    console.log(`printers page interactive after navigation: median ${median(runs).toFixed(0)} ms (runs: ${fmt(runs)})`);
    console.log(`printers page device list shown after navigation: median ${median(scans).toFixed(0)} ms (runs: ${fmt(scans)})`);
  });
});
