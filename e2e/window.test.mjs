// The real studio window (GTK + WebKitGTK) under Xvfb: the page loads from the
// embedded files, invoke reaches the dispatcher and comes back, local storage
// survives a restart, links and new windows take the opener's road, downloads
// ask where to save, alert and confirm show dialogs, and without a display the
// process says so and fails.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { startCapturePrinter } from "./support/capture.mjs";
import { artifactsDir, tarvikPrint } from "./support/paths.mjs";
import {
  PAGE_HELPERS,
  answerDialog,
  clickUntilWindowOpens,
  mainWindow,
  runWindow,
  startXvfb,
  typeIntoWindow,
  xdotool,
} from "./support/window.mjs";

// Width and height from a PNG's header.
async function pngSize(file) {
  const bytes = await fs.readFile(file);
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

describe("studio window", () => {
  let home;
  let env;
  let printer;
  let xvfb;

  before(async () => {
    xvfb = await startXvfb();
    home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-home-"));
    env = {
      XDG_DATA_HOME: path.join(home, "data"),
      XDG_CACHE_HOME: path.join(home, "cache"),
      XDG_CONFIG_HOME: path.join(home, "config"),
      TARVIK_OPENER_LOG: path.join(home, "opened.txt"),
      TARVIK_SAVE_DIALOG_ANSWER: path.join(home, "saved"),
    };
    await fs.mkdir(env.TARVIK_SAVE_DIALOG_ANSWER);
    await fs.mkdir(artifactsDir, { recursive: true });
    printer = await startCapturePrinter();
  });

  after(async () => {
    await xvfb?.stop();
    await printer?.close();
    await fs.rm(home, { recursive: true, force: true });
  });

  test("first run: the page, an invoke round trip, local storage written", async () => {
    const snapshot = path.join(artifactsDir, "window.png");
    await fs.rm(snapshot, { force: true });
    const run = await runWindow({
      display: xvfb.display,
      env: { ...env, TARVIK_SELF_CHECK_SNAPSHOT: snapshot },
      script: `
        const result = await invoke("print_raw", {
          target: { type: "tcp", ip: "127.0.0.1", port: ${printer.port} },
          data: [0x43, 0x4c, 0x53, 0x0d, 0x0a],
        });
        const rejection = await invoke("get_printer_queu", { printerName: "x" }).then(() => "resolved", (e) => e);
        const before = localStorage.getItem("tarvik_window_test");
        localStorage.setItem("tarvik_window_test", "written by the first run");
        // Let the front end draw before the snapshot.
        await new Promise((r) => setTimeout(r, 500));
        return {
          href: location.href,
          title: document.title,
          rootChildren: document.getElementById("root").childElementCount,
          styled: getComputedStyle(document.body).margin,
          size: [innerWidth, innerHeight],
          result, rejection, before,
        };`,
    });
    assert.equal(run.failure, null, run.stdout + run.stderr);
    assert.equal(run.code, 0, run.stderr);
    const r = run.result;
    assert.equal(r.href, "tarvik://localhost/");
    assert.equal(r.title, "Tarvik Print");
    assert.ok(r.rootChildren > 0, "the front end rendered into #root");
    assert.deepEqual(r.size, [1200, 800]);
    assert.equal(r.result, null);
    assert.equal(r.rejection, "Command get_printer_queu not found");
    assert.equal(r.before, null);
    const [job] = await printer.waitForJobs(1);
    assert.equal(job.toString("latin1"), "CLS\r\n");
    assert.deepEqual(await pngSize(snapshot), { width: 1200, height: 800 });
  });

  test("second run: local storage from the first run is there", async () => {
    const run = await runWindow({ display: xvfb.display, env, script: `return localStorage.getItem("tarvik_window_test");` });
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.equal(run.result, "written by the first run");
  });

  test("the label being designed survives closing the window and opening it again", async () => {
    const printButton = `[...document.querySelectorAll("button")].map((b) => b.textContent.trim()).find((t) => t.startsWith("Print Label ("))`;
    const first = await runWindow({
      display: xvfb.display,
      env,
      script: `${PAGE_HELPERS}
        await openDesigner();
        document.querySelector('button.palette-button[title="Add Text"]').click();
        document.querySelector('button.palette-button[title="Add Rectangle Box"]').click();
        await until(() => ${printButton} === "Print Label (2)", "two elements");
        // The host runs commands in arrival order, so this answer comes after the draft's
        // write (a first start's printer probes may be ahead of both); the window is closed
        // right after.
        const deadline = Date.now() + 20000;
        for (;;) {
          const text = (await invoke("read_stored_data")).values.tarvik_designer_draft;
          if (text && JSON.parse(text).elements.length === 2) break;
          if (Date.now() > deadline) throw new Error("the draft was not written");
          await new Promise((r) => setTimeout(r, 100));
        }
        return ${printButton};`,
    });
    assert.equal(first.failure, null, first.stdout + first.stderr);
    assert.equal(first.result, "Print Label (2)");
    const second = await runWindow({
      display: xvfb.display,
      env,
      script: `${PAGE_HELPERS}
        await openDesigner();
        const stored = await invoke("read_stored_data");
        return { button: ${printButton}, keys: Object.keys(stored.values), broken: stored.broken, draft: JSON.parse(stored.values.tarvik_designer_draft ?? "null") };`,
    });
    assert.equal(second.failure, null, second.stdout + second.stderr);
    assert.equal(second.result.button, "Print Label (2)", JSON.stringify(second.result));
    assert.deepEqual(second.result.draft.elements.map((e) => e.type), ["text", "box"]);
  });

  test("links, new windows and navigations away from the studio", async () => {
    const run = await runWindow({
      display: xvfb.display,
      env,
      script: `
        const link = document.createElement("a");
        link.href = "https://example.com/from-link";
        link.target = "_blank";
        document.body.append(link);
        link.click();
        window.open("https://example.com/from-window-open");
        window.open("file:///etc/passwd");
        location.href = "https://example.com/navigated-away";
        await new Promise((r) => setTimeout(r, 1000));
        location.href = "data:text/html," + encodeURIComponent("<h1>not the studio</h1>");
        await new Promise((r) => setTimeout(r, 1000));
        return location.href;`,
    });
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.equal(run.result, "tarvik://localhost/", "the page stayed in the studio");
    const opened = (await fs.readFile(env.TARVIK_OPENER_LOG, "utf8")).split("\n").filter(Boolean);
    assert.deepEqual(opened, ["https://example.com/from-link", "https://example.com/from-window-open"]);
    assert.match(run.stderr, /Not allowed to open file:\/\/\/etc\/passwd/);
  });

  const downloads = [
    {
      name: "a Blob",
      file: "shelf-label.json",
      saved: { name: "Shelf label" },
      href: `URL.createObjectURL(new Blob([JSON.stringify({ name: "Shelf label" })], { type: "application/json" }))`,
    },
    {
      name: "a data: address",
      file: "price-tag.json",
      saved: { name: "Price tag" },
      href: `"data:application/json;charset=utf-8," + encodeURIComponent(JSON.stringify({ name: "Price tag" }))`,
    },
  ];
  for (const d of downloads) {
    test(`a download of ${d.name} asks where to save, proposing the page's file name`, async () => {
      const run = await runWindow({
        display: xvfb.display,
        env,
        script: `
          const link = document.createElement("a");
          link.href = ${d.href};
          link.download = "${d.file}";
          document.body.append(link);
          link.click();
          await new Promise((r) => setTimeout(r, 1500));
          return location.href;`,
      });
      assert.equal(run.code, 0, run.stdout + run.stderr);
      assert.equal(run.result, "tarvik://localhost/");
      assert.match(run.stdout, new RegExp(`^save dialog: ${d.file.replace(".", "\\.")}$`, "m"));
      const saved = await fs.readFile(path.join(env.TARVIK_SAVE_DIALOG_ANSWER, d.file), "utf8");
      assert.deepEqual(JSON.parse(saved), d.saved);
    });
  }

  test("a file input opens the system's file chooser", async () => {
    const picked = path.join(home, "label-to-import.json");
    await fs.writeFile(picked, "{}");
    const run = await runWindow({
      display: xvfb.display,
      env,
      script: `
        const input = document.createElement("input");
        input.type = "file";
        input.style.cssText = "position:fixed;left:100px;top:100px;width:300px;height:100px;z-index:2147483647";
        document.body.append(input);
        const chosen = new Promise((resolve) =>
          input.addEventListener("change", () => resolve([...input.files].map((f) => [f.name, f.size]))),
        );
        return await Promise.race([chosen, new Promise((r) => setTimeout(() => r("nothing chosen"), 15000))]);`,
      whileRunning: async (display) => {
        await clickUntilWindowOpens(display, 200, 150, "^Select File");
        await typeIntoWindow(display, "^Select File", picked);
      },
    });
    assert.equal(run.code, 0, run.stdout);
    assert.deepEqual(run.result, [["label-to-import.json", 2]]);
  });

  test("the window opens at 1200 x 800 and does not go below 960 x 640", async () => {
    let hints = "";
    // A data folder of its own: the size it is forced to is remembered, and the
    // later tests find the main window by its first size.
    const run = await runWindow({
      display: xvfb.display,
      env: { ...env, XDG_DATA_HOME: path.join(home, "resized-data") },
      script: `
        await new Promise((r) => setTimeout(r, 2500));
        return [innerWidth, innerHeight];`,
      whileRunning: async (display) => {
        const id = await mainWindow(display); // found at 1200 x 800
        const xprop = await promisify(execFile)("xprop", ["-id", id, "WM_NORMAL_HINTS", "WM_WINDOW_ROLE"], {
          env: { ...process.env, DISPLAY: display },
        });
        hints = xprop.stdout;
        // Forced smaller than its minimum (there is no window manager to refuse).
        await xdotool(display, "windowsize", id, "700", "500");
      },
    });
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.match(hints, /program specified minimum size: 960 by 640/);
    assert.match(hints, /WM_WINDOW_ROLE\(STRING\) = "main"/);
    assert.deepEqual(run.result, [960, 640]);
  });

  test("alert and confirm are real dialogs, answered from the keyboard", async () => {
    const run = await runWindow({
      display: xvfb.display,
      env,
      script: `
        const answers = [confirm("Delete this label?"), confirm("Delete this label?")];
        alert("Deleted");
        return answers;`,
      whileRunning: async (display) => {
        await answerDialog(display, "Return");
        await answerDialog(display, "Escape");
        await answerDialog(display, "Return");
      },
    });
    assert.equal(run.code, 0, run.stdout + run.stderr);
    assert.deepEqual(run.result, [true, false]);
  });

  test("without a display the process fails with a clear message", async () => {
    const child = spawn(tarvikPrint, [], {
      env: { ...process.env, ...env, DISPLAY: "", WAYLAND_DISPLAY: "" },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (c) => (stderr += c));
    const code = await new Promise((resolve) => child.once("exit", resolve));
    assert.equal(code, 1);
    assert.match(stderr, /cannot open the studio window/);
    assert.match(stderr, /tarvik-print serve/);
  });
});
