// The maximised state under a real window manager (cwm on a private Xvfb
// display): maximising is kept across a restart, and so is the size a restore
// brings back.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { runWindow, startWindowManager, startXvfb, studioWindow, wmctrl, xdotool, xprop } from "./support/window.mjs";

const screen = { width: 1600, height: 1000 }; // startXvfb's screen
const unmaximised = { width: 1300, height: 900, x: 120, y: 80 };
const maximise = (display, id, how) => wmctrl(display, "-i", "-r", id, "-b", `${how},maximized_vert,maximized_horz`);

// What `read` gives once `wanted` holds for it, or at the deadline whatever it gives then.
async function once(read, wanted, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await read();
    if (wanted(value) || Date.now() > deadline) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
}
const windowState = (display, id, wanted) =>
  once(() => xprop(display, "-id", id, "_NET_WM_STATE").catch(() => ""), wanted);
const windowSize = (display, id, wanted) =>
  once(async () => {
    const { stdout } = await xdotool(display, "getwindowgeometry", id);
    const [, width, height] = /Geometry: (\d+)x(\d+)/.exec(stdout).map(Number);
    return { width, height };
  }, wanted);
const isMaximised = (state) => /_NET_WM_STATE_MAXIMIZED_VERT/.test(state) && /_NET_WM_STATE_MAXIMIZED_HORZ/.test(state);

// Page side: waits until the window's inner size passes `check`.
const waitForSize = (check) => `
  for (const end = Date.now() + 60000; !(${check}) && Date.now() < end; ) await new Promise((r) => setTimeout(r, 100));`;

describe("maximised window under a window manager", () => {
  let home;
  let env;
  let xvfb;
  let wm;
  let stateFile;

  before(async () => {
    xvfb = await startXvfb();
    wm = await startWindowManager(xvfb.display);
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-maximised-"));
    env = {
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
    };
    stateFile = path.join(env.XDG_DATA_HOME, "tarvik-print", "window-state.json");
    // As a previous run left it: a window the user sized and placed.
    await fs.mkdir(path.dirname(stateFile), { recursive: true });
    await fs.writeFile(stateFile, JSON.stringify({ ...unmaximised, maximized: false }));
  });

  after(async () => {
    await wm?.stop();
    await xvfb?.stop();
    await fs.rm(home, { recursive: true, force: true });
  });

  const savedState = async () => JSON.parse(await fs.readFile(stateFile, "utf8"));

  test("maximised when it closed, it comes back maximised and restores to the size it had before", async () => {
    let maximisedState = "";
    const first = await runWindow({
      timeoutMs: 120000,
      display: xvfb.display,
      env,
      script: `
        ${waitForSize(`innerWidth > ${unmaximised.width}`)}
        await new Promise((r) => setTimeout(r, 500));
        return [innerWidth, innerHeight];`,
      whileRunning: async (display) => {
        const id = await studioWindow(display);
        await maximise(display, id, "add");
        maximisedState = await windowState(display, id, isMaximised);
      },
    });
    assert.equal(first.code, 0, first.stdout + first.stderr);
    assert.ok(isMaximised(maximisedState), maximisedState);
    // Only a frame's width short of the screen.
    const [width, height] = first.result;
    assert.ok(width > screen.width - 20 && height > screen.height - 20, `maximised to ${width} x ${height}`);
    assert.deepEqual(await savedState(), { ...unmaximised, maximized: true });

    // The page may load before or after the window manager maximises the
    // window, so this run is watched from outside, and closed like a user would.
    let restarted;
    let restored;
    const second = await runWindow({
      timeoutMs: 120000,
      display: xvfb.display,
      env,
      script: `await new Promise(() => {});`,
      whileRunning: async (display) => {
        const id = await studioWindow(display);
        restarted = {
          state: await windowState(display, id, isMaximised),
          size: await windowSize(display, id, ({ width }) => width > screen.width - 20),
        };
        await maximise(display, id, "remove");
        restored = {
          state: await windowState(display, id, (state) => !isMaximised(state)),
          size: await windowSize(display, id, ({ width }) => width < screen.width - 20),
        };
        await wmctrl(display, "-i", "-c", id);
      },
    });
    assert.equal(second.code, 0, second.stdout + second.stderr);
    assert.ok(isMaximised(restarted.state), `started with ${restarted.state}`);
    assert.deepEqual(restarted.size, { width, height });
    assert.ok(!isMaximised(restored.state), `restored to ${restored.state}`);
    assert.deepEqual(restored.size, { width: unmaximised.width, height: unmaximised.height });
    assert.deepEqual(await savedState(), { ...unmaximised, maximized: false });
  });
});
