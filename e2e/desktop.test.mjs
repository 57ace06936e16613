// The studio as a desktop application, under Xvfb: a label file named on the
// command line opens in the designer; a second start hands its file to the
// running window instead of opening another; the window's size and position
// come back at the next start; browser mode started twice on one port points at
// the running studio. TARVIK_PRINT may name an installed executable.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { textInBoxLabel } from "./support/labelFile.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { runWindow, startXvfb, xdotool } from "./support/window.mjs";

const run = promisify(execFile);

// Waits in the page until the designer shows `toast`; returns what the designer shows then.
const waitForImport = (toast) => `
  const deadline = Date.now() + 60000;
  const shown = () => [...document.querySelectorAll('[role="status"]')].some((n) => n.textContent.includes(${JSON.stringify(toast)}));
  while (!(location.pathname === "/designer" && shown())) {
    if (Date.now() > deadline) return { timedOut: true, path: location.pathname };
    await new Promise((r) => setTimeout(r, 100));
  }
  const printButton = [...document.querySelectorAll("button")].find((b) => /^Print Label \\(/.test(b.textContent));
  return { path: location.pathname, printButton: printButton && printButton.textContent.trim() };`;

// Waits in the page until the designer's print button reads `text`; returns whether it did.
const waitForPrintButton = (text) => `
  const shows = () => location.pathname === "/designer" &&
    [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === ${JSON.stringify(text)});
  for (const end = Date.now() + 90000; !shows() && Date.now() < end; ) await new Promise((r) => setTimeout(r, 100));
  return shows();`;

const studioWindows = (display) =>
  xdotool(display, "search", "--onlyvisible", "--name", "^Tarvik Print$")
    .then(({ stdout }) => stdout.split("\n").filter(Boolean))
    .catch(() => []);

// The first studio window to show; a loaded machine may take its time.
async function firstStudioWindow(display, timeoutMs = 60000) {
  for (const end = Date.now() + timeoutMs; Date.now() < end; await new Promise((r) => setTimeout(r, 200))) {
    const [id] = await studioWindows(display);
    if (id) return id;
  }
  throw new Error("no studio window showed");
}

describe("the studio on the desktop", () => {
  let home;
  let env;
  let xvfb;

  before(async () => {
    xvfb = await startXvfb();
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-desktop-"));
    env = {
      HOME: home,
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      XDG_RUNTIME_DIR: path.join(home, "runtime"),
    };
    await fs.mkdir(env.XDG_RUNTIME_DIR, { mode: 0o700 });
    await fs.writeFile(path.join(home, "shelf.json"), JSON.stringify(textInBoxLabel("Shelf", "A-01")));
    await fs.writeFile(path.join(home, "second.json"), JSON.stringify(textInBoxLabel("Second", "B-02")));
  });

  after(async () => {
    await xvfb?.stop();
    await fs.rm(home, { recursive: true, force: true });
  });

  test("tarvik-print LABEL.json opens the studio with that label in the designer", async () => {
    const r = await runWindow({ timeoutMs: 120000, display: xvfb.display, env, args: [path.join(home, "shelf.json")], script: waitForImport('Imported "Shelf"!') });
    assert.equal(r.code, 0, r.stdout + r.stderr);
    assert.deepEqual(r.result, { path: "/designer", printButton: "Print Label (2)" });
  });

  test("a file that cannot be read is named and no window opens", async () => {
    const missing = path.join(home, "missing.json");
    const failed = await run(tarvikPrint, [missing], { env: { ...process.env, ...env, DISPLAY: xvfb.display } }).catch((e) => e);
    assert.equal(failed.code, 1);
    assert.equal(failed.stderr, `tarvik-print: cannot open ${missing}: no such file\n`);
  });

  test("a second start hands its label to the running window and opens no other", async () => {
    let second;
    let windowsMeanwhile;
    const r = await runWindow({
      timeoutMs: 120000,
      display: xvfb.display,
      env,
      script: waitForImport('Imported "Second"!'),
      whileRunning: async (display) => {
        // The first window listens once it is up.
        await firstStudioWindow(display);
        second = await run(tarvikPrint, [path.join(home, "second.json")], {
          env: { ...process.env, ...env, DISPLAY: display },
        }).catch((e) => e);
        windowsMeanwhile = await studioWindows(display);
      },
    });
    assert.equal(second.code ?? 0, 0, second.stderr);
    assert.equal(second.stdout, "Tarvik Print is already open; the label second.json opens in its designer.\n");
    assert.equal(windowsMeanwhile.length, 1);
    assert.equal(r.code, 0, r.stdout + r.stderr);
    assert.deepEqual(r.result, { path: "/designer", printButton: "Print Label (2)" });
  });

  test("Ctrl+C in one studio session and Ctrl+V in another carry an element through the system clipboard", async () => {
    // Two sessions side by side: each its own runtime folder and data.
    const envB = {
      ...env,
      XDG_DATA_HOME: path.join(home, "data-b"),
      XDG_CONFIG_HOME: path.join(home, "config-b"),
      XDG_RUNTIME_DIR: path.join(home, "runtime-b"),
    };
    await fs.mkdir(envB.XDG_RUNTIME_DIR, { mode: 0o700 });
    // A shows the label and stays open, owning the clipboard once it copied, until a
    // second start hands it "Done".
    const a = runWindow({
      timeoutMs: 180000,
      display: xvfb.display,
      env,
      args: [path.join(home, "shelf.json")],
      script: `
        const opened = await (async () => { ${waitForPrintButton("Print Label (2)")} })();
        const done = await (async () => { ${waitForPrintButton("Print Label (3)")} })();
        return { opened, done };`,
    });
    const aWindow = await firstStudioWindow(xvfb.display);
    const b = await runWindow({
      timeoutMs: 120000,
      display: xvfb.display,
      env: envB,
      script: `
        const wait = (ms) => new Promise((r) => setTimeout(r, ms));
        for (const end = Date.now() + 60000; !document.querySelector('a[href="/designer"]') && Date.now() < end; ) await wait(100);
        document.querySelector('a[href="/designer"]').click();
        const count = () => {
          const button = [...document.querySelectorAll("button")].find((x) => x.textContent.trim().startsWith("Print Label ("));
          return button ? button.textContent.trim() : null;
        };
        for (const end = Date.now() + 90000; count() !== "Print Label (1)" && Date.now() < end; ) await wait(100);
        await wait(500);
        return count();`,
      // Real key presses (the engine copies and pastes only for those): Ctrl+C in A, whose
      // selection is the box it added last, then Ctrl+V in B, until a paste lands.
      whileRunning: async (display) => {
        let bWindow;
        for (const end = Date.now() + 60000; !bWindow && Date.now() < end; await new Promise((r) => setTimeout(r, 200))) {
          bWindow = (await studioWindows(display)).find((id) => id !== aWindow);
        }
        for (let i = 0; i < 30; i++) {
          const shown = await studioWindows(display);
          if (!shown.includes(bWindow)) return;
          await xdotool(display, "windowfocus", "--sync", aWindow, "key", "ctrl+c").catch(() => {});
          await xdotool(display, "windowfocus", "--sync", bWindow, "key", "ctrl+v").catch(() => {});
          await new Promise((r) => setTimeout(r, 2000));
        }
      },
    });
    const done = textInBoxLabel("Done", "C-03");
    done.elements.push({ id: "l1", type: "line", x: 2, y: 25, width: 40, thickness: 1, rotation: 0 });
    await fs.writeFile(path.join(home, "done.json"), JSON.stringify(done));
    const handed = await run(tarvikPrint, [path.join(home, "done.json")], { env: { ...process.env, ...env, DISPLAY: xvfb.display } });
    const first = await a;
    assert.equal(handed.stdout, "Tarvik Print is already open; the label done.json opens in its designer.\n");
    assert.equal(first.code, 0, first.stdout + first.stderr);
    assert.deepEqual(first.result, { opened: true, done: true });
    assert.equal(b.code, 0, b.stdout + b.stderr);
    assert.equal(b.result, "Print Label (1)", "the copied box was pasted once in the other session");
  });

  test("the window comes back at the size and place it had when it closed", async () => {
    const first = await runWindow({
      timeoutMs: 120000,
      display: xvfb.display,
      env,
      script: `
        const start = [innerWidth, innerHeight];
        // The test moves and resizes the window meanwhile.
        const deadline = Date.now() + 60000;
        while (innerWidth !== 1300 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
        await new Promise((r) => setTimeout(r, 300));
        return start;`,
      whileRunning: async (display) => {
        const id = await firstStudioWindow(display);
        await xdotool(display, "windowmove", id, "70", "50");
        await xdotool(display, "windowsize", id, "1300", "900");
      },
    });
    assert.equal(first.code, 0, first.stdout + first.stderr);
    const saved = JSON.parse(await fs.readFile(path.join(env.XDG_DATA_HOME, "tarvik-print", "window-state.json"), "utf8"));
    assert.deepEqual(saved, { width: 1300, height: 900, x: 70, y: 50, maximized: false });

    const again = await runWindow({ timeoutMs: 120000, display: xvfb.display, env, script: `return [innerWidth, innerHeight, screenX, screenY];` });
    assert.equal(again.code, 0, again.stdout + again.stderr);
    assert.deepEqual(again.result, [1300, 900, 70, 50]);
  });

  test("browser mode started on the port it already serves prints the running studio's address", async () => {
    const port = await new Promise((resolve) => {
      const probe = net.createServer().listen(0, "127.0.0.1", () => {
        const { port } = probe.address();
        probe.close(() => resolve(port));
      });
    });
    const serving = spawn(tarvikPrint, ["serve", "--port", String(port)], { env: { ...process.env, ...env } });
    try {
      const address = await new Promise((resolve, reject) => {
        let out = "";
        serving.stdout.on("data", (c) => {
          out += c;
          const found = /being served at (\S+)/.exec(out);
          if (found) resolve(found[1]);
        });
        serving.once("exit", (code) => reject(new Error(`serve ended (${code})`)));
      });
      const second = await run(tarvikPrint, ["serve", "--port", String(port)], { env: { ...process.env, ...env } });
      assert.equal(second.stdout, `Tarvik Print is already being served at ${address}\n`);
      assert.match(address, new RegExp(`^http://127\\.0\\.0\\.1:${port}/\\?t=[A-Za-z0-9_-]+$`));

      // Another user's runtime folder holds no studio of ours: the port is simply busy.
      const other = path.join(home, "other-runtime");
      await fs.mkdir(other, { mode: 0o700 });
      const busy = await run(tarvikPrint, ["serve", "--port", String(port)], {
        env: { ...process.env, ...env, XDG_RUNTIME_DIR: other },
      }).catch((e) => e);
      assert.equal(busy.code, 1);
      assert.match(busy.stderr, new RegExp(`cannot listen on 127\\.0\\.0\\.1:${port}`));
      assert.doesNotMatch(busy.stdout + busy.stderr, /\?t=/);
    } finally {
      serving.kill("SIGTERM");
    }
  });
});
