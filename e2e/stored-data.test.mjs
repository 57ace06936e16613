// What the studio says it kept is on disk: in the real window (GTK + WebKitGTK
// under Xvfb), the studio's whole process group is killed right after a save, a
// print and a settings change show their notices, and the next start finds each.
// Against a data folder that cannot be written: a clear message, and the label
// still there to export.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs/promises";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { startCapturePrinter } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { runWindow, startXvfb } from "./support/window.mjs";

// Page helpers for the self-check scripts: they drive the studio as a user does,
// through its buttons and fields.
const PAGE_HELPERS = `
  const wait = async (what, find, ms = 20000) => {
    const deadline = Date.now() + ms;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > deadline) throw new Error("timed out waiting for " + what);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const byText = (selector, text) =>
    [...document.querySelectorAll(selector)].find((e) => e.textContent.trim() === text && !e.disabled);
  const click = async (selector, text) => (await wait(text, () => byText(selector, text))).click();
  const go = async (href) => (await wait(href, () => document.querySelector('a[href="' + href + '"]'))).click();
  const type = (element, value) => {
    const proto = element instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, "value").set.call(element, value);
    element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
  };
  const shown = (text) => wait(text, () => document.body.innerText.includes(text));
  await wait("the studio", () => document.querySelector(".app-shell"));
`;

const SAVE = `
  await go("/designer");
  await click("button", "Save");
  type(await wait("the name field", () => document.querySelector('input[placeholder="e.g. Summer Sale Price Tag"]')), "Kept Label");
  await click("button", "Save Label");
`;

const ACTIONS = {
  save: { script: SAVE, notice: 'Saved "Kept Label" to Library!' },
  print: {
    script: `
      await go("/designer");
      await click("button", "Print Preview");
      await click("button", "Print Now");
    `,
    notice: "Label printed successfully!",
  },
  "settings change": {
    script: `
      await go("/settings");
      type(await wait("the baud selector", () => document.querySelector('select[aria-label="Bluetooth SPP Baud Rate"]')), "19200");
    `,
    notice: "Baud rate set to 19200",
  },
};

// Starts the studio in a process group of its own; `signalPort` is told, through
// a print to it, when the notice is on screen.
function startStudio({ display, env, script, wrap = [] }) {
  const [program, ...args] = [...wrap, tarvikPrint];
  const child = spawn(program, args, {
    detached: true,
    env: { ...process.env, DISPLAY: display, WAYLAND_DISPLAY: "", GSETTINGS_BACKEND: "memory", TARVIK_SELF_CHECK: script, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout.on("data", (c) => (output += c));
  child.stderr.on("data", (c) => (output += c));
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve(code ?? signal)));
  return { child, exited, output: () => output };
}

// A listener whose first connection means "the notice is showing".
async function signalListener() {
  let wake;
  const signalled = new Promise((resolve) => (wake = resolve));
  const server = net.createServer((socket) => {
    socket.resume();
    wake();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { port: server.address().port, signalled, close: () => new Promise((r) => server.close(r)) };
}

function canMountReadOnly() {
  try {
    execFileSync("unshare", ["-m", "sh", "-c", "mount -t tmpfs none /mnt && mount -o remount,ro /mnt"], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

describe("stored data in the studio window", { timeout: 240_000 }, () => {
  let xvfb;
  let printer;
  let home;
  let env;
  let dataDir;
  const scripts = [];

  before(async () => {
    xvfb = await startXvfb();
    printer = await startCapturePrinter();
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-stored-"));
    env = {
      HOME: home,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
    };
    dataDir = path.join(env.XDG_DATA_HOME, "tarvik-print", "data");
    await fs.mkdir(dataDir, { recursive: true });
    // The printer the print goes to, remembered as a user's would be.
    const device = {
      id: `tcp-127.0.0.1-${printer.port}`,
      name: "Capture Printer",
      detail: "TCP",
      deviceType: "tcp",
      isLikelyPrinter: true,
      ip: "127.0.0.1",
      port: printer.port,
      status: "ready",
      category: "thermal",
      isRecommended: true,
    };
    await fs.writeFile(path.join(dataDir, "tarvik_printer_last_device.json"), JSON.stringify(device));
  });

  after(async () => {
    await xvfb?.stop();
    await printer?.close();
    await fs.rm(home, { recursive: true, force: true });
  });

  const scriptFile = async (body) => {
    const file = path.join(home, `check-${scripts.length}.js`);
    scripts.push(file);
    await fs.writeFile(file, body);
    return file;
  };

  const readFile = async (name) => JSON.parse(await fs.readFile(path.join(dataDir, name), "utf8"));

  for (const [name, action] of Object.entries(ACTIONS)) {
    test(`killed right after a ${name}, the next start finds it`, async () => {
      const signal = await signalListener();
      const script = await scriptFile(`
        ${PAGE_HELPERS}
        ${action.script}
        await shown(${JSON.stringify(action.notice)});
        await invoke("print_raw", { target: { type: "tcp", ip: "127.0.0.1", port: ${signal.port} }, data: [33] });
        await new Promise(() => {});
      `);
      const studio = startStudio({ display: xvfb.display, env, script });
      const outcome = await Promise.race([signal.signalled.then(() => "signalled"), studio.exited.then(() => "exited")]);
      // The whole group: the host and its web processes, with no time to write anything.
      if (outcome === "signalled") process.kill(-studio.child.pid, "SIGKILL");
      await studio.exited;
      await signal.close();
      assert.equal(outcome, "signalled", studio.output());

      if (name === "save") {
        const labels = await readFile("tarvik_saved_custom_labels.json");
        assert.equal(labels[0].name, "Kept Label");
      } else if (name === "print") {
        const history = await readFile("tarvik_print_job_history.json");
        assert.equal(history[0].status, "success");
        assert.equal(history[0].printerName, "Capture Printer");
      } else {
        assert.equal(await fs.readFile(path.join(dataDir, "tarvik_printer_baud_rate.json"), "utf8"), "19200");
        assert.equal((await readFile("tarvik_desktop_app_settings.json")).baudRate, 19200);
      }

      // And the studio itself shows it after a restart.
      const check = await runWindow({
        display: xvfb.display,
        env,
        script: `
          ${PAGE_HELPERS}
          await go("/templates");
          await wait("the library", () => document.querySelector(".library-card-title, .library-empty"));
          const labels = [...document.querySelectorAll(".library-card-title")].map((e) => e.textContent);
          await go("/history");
          await wait("the history", () => document.querySelector(".history-row, .history-empty"));
          const history = [...document.querySelectorAll(".history-row .history-name")].map((e) => e.textContent);
          await go("/settings");
          const baud = (await wait("the baud selector", () => document.querySelector('select[aria-label="Bluetooth SPP Baud Rate"]'))).value;
          return { labels, history, baud };
        `,
      });
      assert.equal(check.code, 0, check.stdout + check.stderr);
      if (name === "save") assert.ok(check.result.labels.includes("Kept Label"), JSON.stringify(check.result));
      if (name === "print") assert.equal(check.result.history.length, 3, JSON.stringify(check.result));
      if (name === "settings change") assert.equal(check.result.baud, "19200");
    });
  }

  test("a data folder that cannot be written: a clear message, and the label kept in memory", { skip: !canMountReadOnly() && "needs a private read-only mount (root)" }, async () => {
    const before = await fs.readFile(path.join(dataDir, "tarvik_saved_custom_labels.json"), "utf8");
    const script = await scriptFile(`
      ${PAGE_HELPERS}
      ${SAVE.replace("Kept Label", "Unkept Label")}
      const problem = await wait("the message", () => document.querySelector('[data-testid="storage-problems"]'));
      await go("/templates");
      await wait("the library", () => document.querySelector(".library-card-title, .library-empty"));
      const labels = [...document.querySelectorAll(".library-card-title")].map((e) => e.textContent);
      return { problem: problem.innerText, labels, toast: document.body.innerText.includes('Saved "Unkept Label" to Library!') };
    `);
    // The folder is mounted read-only for the studio alone.
    const wrap = ["unshare", "-m", "sh", "-c", `mount --bind "$D" "$D" && mount -o remount,bind,ro "$D" && exec "$0" "$@"`];
    const studio = startStudio({ display: xvfb.display, env: { ...env, D: dataDir }, script, wrap });
    const code = await studio.exited;
    const found = /^self-check: (.*)$/m.exec(studio.output());
    assert.equal(code, 0, studio.output());
    const result = JSON.parse(found[1]);
    assert.match(result.problem, /^Could not save your saved labels: Cannot write .*tarvik_saved_custom_labels\.json: Read-only file system\./);
    assert.ok(result.labels.includes("Unkept Label"), JSON.stringify(result));
    assert.equal(result.toast, false, "no \"Saved\" notice for a label that was not kept");
    assert.equal(await fs.readFile(path.join(dataDir, "tarvik_saved_custom_labels.json"), "utf8"), before);
  });
});
