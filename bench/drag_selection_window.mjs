// Frames in the real studio window (WebKitGTK under Xvfb, CPU rendering) while 50
// selected elements are dragged together among 1 000 on a 4 x 6 label, moved once per
// frame, with the guides worked out on every move. Prints the median and the 95th
// percentile frame; the display's own pace is about 16.7 ms.
//
//   node bench/drag_selection_window.mjs      needs build/ and e2e/node_modules
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { PAGE_HELPERS, runWindow, startXvfb } from "../e2e/support/window.mjs";

const COLUMNS = 25;
const ROWS = 40;
// Small boxes and texts in a grid: the first two rows (50 elements) are the selection.
const elements = [];
for (let row = 0; row < ROWS; row++) {
  for (let col = 0; col < COLUMNS; col++) {
    const id = `e${row * COLUMNS + col}`;
    const x = 0.5 + col * 4;
    const y = 0.5 + row * 3.75;
    elements.push(
      (row + col) % 2 === 0
        ? { id, type: "box", x, y, width: 3, height: 2.5, thickness: 1, rotation: 0 }
        : { id, type: "text", x, y, content: "Ab", fontSize: "1", bold: false, width: 3, height: 2.5, rotation: 0 },
    );
  }
}
const label = { name: "Thousand", size: { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, elements };

const home = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-bench-drag-"));
const env = {
  HOME: home,
  XDG_DATA_HOME: path.join(home, "data"),
  XDG_CACHE_HOME: path.join(home, "cache"),
  XDG_CONFIG_HOME: path.join(home, "config"),
  XDG_RUNTIME_DIR: path.join(home, "runtime"),
};
await fs.mkdir(env.XDG_RUNTIME_DIR, { mode: 0o700 });
const file = path.join(home, "thousand.json");
await fs.writeFile(file, JSON.stringify(label));

const xvfb = await startXvfb();
try {
  const run = await runWindow({
    display: xvfb.display,
    env,
    args: [file],
    timeoutMs: 180000,
    script: `
      ${PAGE_HELPERS}
      const stage = () => window.Konva?.stages[0];
      await until(() => stage() && stage().find(".element").length === ${elements.length}, "the label's elements drawn");
      // The import's toast has gone and the page is still before the drag starts.
      await until(() => ![...document.querySelectorAll('[role="status"]')].some((n) => n.textContent.includes("Imported")), "toast gone");
      await new Promise((r) => setTimeout(r, 1000));
      await frame(); await frame();
      const content = stage().content;
      const box = () => content.getBoundingClientRect();
      const p = () => 4 * (Number(document.querySelector(".ribbon-zoom").textContent.replace("%", "")) / 100);
      // Page px on the stage: the stage is the visible part of the page, offset by its x and y.
      const send = (type, xMm, yMm, more = {}) => {
        const b = box();
        content.dispatchEvent(new MouseEvent(type, {
          bubbles: true, cancelable: true, button: 0, buttons: type === "mouseup" ? 0 : 1,
          clientX: b.left + xMm * p() + stage().x(), clientY: b.top + yMm * p() + stage().y(), ...more,
        }));
      };
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }));
      await frame();
      // Shift+click the first two rows.
      for (let i = 0; i < ${COLUMNS * 2}; i++) {
        const x = 0.5 + (i % ${COLUMNS}) * 4 + 1.5;
        const y = 0.5 + Math.floor(i / ${COLUMNS}) * 3.75 + 1.2;
        send("mousedown", x, y, { shiftKey: true });
        send("mouseup", x, y, { shiftKey: true });
        send("click", x, y, { shiftKey: true });
      }
      await frame(); await frame();
      const title = document.querySelector(".inspector .properties-title")?.textContent;
      const firstNode = stage().find(".element")[0];
      const first = () => firstNode;
      const startX = first().x();
      const times = [];
      send("mousedown", 2, 1.7);
      let last = performance.now();
      for (let i = 1; i <= 90; i++) {
        send("mousemove", 2 + i * 0.3, 1.7 + i * 0.35, { altKey: ${process.env.BENCH_FREE === "1"} });
        await frame();
        const now = performance.now();
        times.push(now - last);
        last = now;
      }
      send("mouseup", 2 + 27, 1.7 + 31.5);
      await frame(); await frame();
      const order = times.slice();
      times.sort((a, b) => a - b);
      return { order: order.map((t) => Math.round(t)), title, startX, endX: first().x(), frames: times.length, median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)] };`,
  });
  if (run.failure || run.code !== 0 || !run.result) {
    console.error(run.failure ?? "", run.stdout, run.stderr);
    process.exitCode = 1;
  } else {
    const r = run.result;
    console.log(`selection: ${r.title}; first element moved from ${r.startX.toFixed(0)} px to ${r.endX.toFixed(0)} px`);
    if (process.env.BENCH_VERBOSE) console.log(r.order.join(" "));
    console.log(`WebKitGTK window, dragging 50 selected elements among ${elements.length}: frame median ${r.median.toFixed(1)} ms, 95th percentile ${r.p95.toFixed(1)} ms (${r.frames} frames)`);
  }
} finally {
  await xvfb.stop();
  await fs.rm(home, { recursive: true, force: true });
}
