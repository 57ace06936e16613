// Runs the studio window once on a private Xvfb display with a self-check
// script: the script runs in the page once it has loaded, its result is
// printed, the window closes.
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { tarvikPrint } from "./paths.mjs";

const run = promisify(execFile);
const resultLine = /^self-check: (.*)$/m;
const failureLine = /^self-check failed: (.*)$/m;

// A display of our own; Xvfb tells its number through -displayfd.
export function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    xvfb.once("error", reject);
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended (${code})`)));
    xvfb.stdio[3].once("data", (d) =>
      resolve({
        display: `:${d.toString().trim()}`,
        stop: () =>
          new Promise((done) => {
            xvfb.once("exit", done);
            xvfb.kill();
          }),
      }),
    );
  });
}

// cwm on `display`, for what only a window manager does (maximising); ready once
// it announces itself on the root window. -c /dev/null: no user configuration.
export async function startWindowManager(display, timeoutMs = 15000) {
  const wm = spawn("cwm", ["-c", "/dev/null"], { env: { ...process.env, DISPLAY: display }, stdio: "ignore" });
  const ended = new Promise((resolve) => {
    wm.once("exit", resolve);
    wm.once("error", resolve); // not installed: the wait below fails
  });
  const stop = () => {
    wm.kill();
    return ended;
  };
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const root = await xprop(display, "-root", "_NET_SUPPORTING_WM_CHECK").catch(() => "");
    if (/window id/.test(root)) return { stop };
    await new Promise((r) => setTimeout(r, 100));
  }
  await stop();
  throw new Error("the window manager did not start");
}

export const xprop = (display, ...args) =>
  run("xprop", args, { env: { ...process.env, DISPLAY: display } }).then(({ stdout }) => stdout);

export const wmctrl = (display, ...args) => run("wmctrl", args, { env: { ...process.env, DISPLAY: display } });

// Helpers a self-check script starts with: wait for a frame, wait until a
// check holds, set a controlled field as typing would, find an inspector field
// by its label, and open the designer page.
export const PAGE_HELPERS = `
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const until = async (check, what) => {
    const deadline = Date.now() + 20000;
    while (!check()) {
      if (Date.now() > deadline) throw new Error("timed out: " + what);
      await frame();
    }
  };
  const set = (el, value, event) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), "value").set.call(el, value);
    el.dispatchEvent(new Event(event, { bubbles: true }));
  };
  const labelled = (text) =>
    document.getElementById([...document.querySelectorAll(".inspector label")].find((l) => l.textContent === text).htmlFor);
  const openDesigner = async () => {
    await until(() => document.querySelector('a[href="/designer"]'), "navigation");
    document.querySelector('a[href="/designer"]').click();
    await until(() => document.querySelector(".label-page canvas"), "designer page");
  };
`;

// `script` is the body of an async function; what it returns comes back parsed.
// `whileRunning(display)` may drive the window meanwhile (see answerDialog).
// `args` follow the executable (a label file, for example).
export async function runWindow({ display, script, env = {}, args = [], whileRunning, timeoutMs = 60000 }) {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-window-"));
  const scriptFile = path.join(dir, "check.js");
  await fs.writeFile(scriptFile, script);
  const child = spawn(tarvikPrint, args, {
    // No session bus on a test display: GTK's settings stay in memory.
    env: {
      ...process.env,
      DISPLAY: display,
      WAYLAND_DISPLAY: "",
      GSETTINGS_BACKEND: "memory",
      TARVIK_SELF_CHECK: scriptFile,
      // Its own single-instance socket, unless the test shares one between runs.
      XDG_RUNTIME_DIR: dir,
      // Its own data folder too, unless the test shares one: the designer's draft of
      // one run would otherwise open in the next.
      XDG_DATA_HOME: path.join(dir, "data"),
      ...env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stdout = "";
  let stderr = "";
  child.stdout.on("data", (c) => (stdout += c));
  child.stderr.on("data", (c) => (stderr += c));
  const timer = setTimeout(() => child.kill("SIGTERM"), timeoutMs);
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve(code ?? signal)));
  let driveError = null;
  if (whileRunning) await whileRunning(display).catch((error) => (driveError = error));
  const code = await exited;
  clearTimeout(timer);
  // WebKit's own processes may still be writing their caches into the data folder for a moment.
  await fs.rm(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  if (driveError) throw driveError;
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

const xdotool = (display, ...args) => run("xdotool", args, { env: { ...process.env, DISPLAY: display } });

// xdotool fails when it finds no window at all.
const visibleStudioWindows = (display) =>
  xdotool(display, "search", "--onlyvisible", "--name", "^Tarvik Print$")
    .then(({ stdout }) => stdout.split("\n").filter(Boolean))
    .catch(() => []);

// The main window's id, once it is mapped.
export async function mainWindow(display, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    for (const id of await visibleStudioWindows(display)) {
      const geometry = await xdotool(display, "getwindowgeometry", id).then(({ stdout }) => stdout, () => "");
      if (/Geometry: 1200x800/.test(geometry)) return id;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error("the main window did not appear at 1200 x 800");
}

export { xdotool };

// The first studio window shown, whatever its size.
export async function studioWindow(display, timeoutMs = 60000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const [id] = await visibleStudioWindows(display);
    if (id) return id;
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error("no studio window showed");
}

const windowsNamed = (display, name) =>
  xdotool(display, "search", "--onlyvisible", "--name", name)
    .then(({ stdout }) => stdout.split("\n").filter(Boolean))
    .catch(() => []);

// Clicks at (x, y) inside the main window, as a user would, until a window
// named `name` opens (the page may not have placed its element yet).
export async function clickUntilWindowOpens(display, x, y, name, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  const id = await mainWindow(display);
  while (Date.now() < deadline) {
    await xdotool(display, "mousemove", "--window", id, String(x), String(y), "click", "1");
    for (let i = 0; i < 10; i++) {
      if ((await windowsNamed(display, name)).length) return;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  throw new Error(`clicking at ${x},${y} opened no window named ${name}`);
}

// Waits for a visible window whose title matches `name` (an xdotool regular
// expression), types `text` into its location field (Ctrl+L) and presses Return,
// again until the window closes: keys sent before it is ready are lost.
export async function typeIntoWindow(display, name, text, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const [id] = await windowsNamed(display, name);
    if (id) {
      await new Promise((r) => setTimeout(r, 300));
      await xdotool(display, "windowfocus", "--sync", id, "key", "ctrl+l", "ctrl+a").catch(() => {});
      await xdotool(display, "type", "--delay", "20", text);
      await xdotool(display, "key", "Return");
      for (let i = 0; i < 20; i++) {
        if (!(await windowsNamed(display, name)).includes(id)) return;
        await new Promise((r) => setTimeout(r, 100));
      }
      continue;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`no window named ${name} took the text ${text}`);
}
// Waits for a dialog of the studio (a visible "Tarvik Print" window other than
// the 1200 x 800 main window) and presses `key` in it.
export async function answerDialog(display, key, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    for (const id of await visibleStudioWindows(display)) {
      const geometry = await xdotool(display, "getwindowgeometry", id).then(({ stdout }) => stdout, () => null);
      if (geometry === null || /Geometry: 1200x800/.test(geometry)) continue;
      await xdotool(display, "windowfocus", "--sync", id, "key", key);
      // Until the dialog is gone, the same window would be found again.
      while ((await visibleStudioWindows(display)).includes(id)) {
        await new Promise((r) => setTimeout(r, 100));
      }
      return;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`no dialog to answer with ${key}`);
}
