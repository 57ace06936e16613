#!/usr/bin/env node
// The designer canvas drawn from the printer's dots, in the real studio window (WebKitGTK, CPU
// rendering) under Xvfb:
//   node bench/canvas_window.mjs [RUNS]     (TARVIK_PRINT names the executable)
// Per run, with a 1 000-element 4 x 6 label handed to the window as a file:
// - open: from the label being on the page to every element drawn from its printed dots, and
//   the host's share of it (first render_elements call to its last answer);
// - keystroke: a character typed into a text's content field until the canvas shows that
//   text's new printed dots (30 keystrokes);
// - drag: frame times while one element is dragged across the 999 others (120 pointer moves).
import fs from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { PAGE_HELPERS, runWindow, startXvfb } from "../e2e/support/window.mjs";

const runs = Number(process.argv[2] ?? 3);

// The label of the Chromium figures: 999 small texts, boxes, lines and barcodes, and a 20 mm box.
function bigLabel() {
  const elements = [];
  for (let i = 0; i < 999; i++) {
    const x = 4 + (i % 9) * 10;
    const y = 4 + Math.floor(i / 9) * 1.3;
    const k = i % 20;
    if (k < 12) elements.push({ id: `t${i}`, type: "text", x, y, rotation: 0, content: `ITEM ${i}`, fontSize: "1", bold: false, width: 9, height: 2 });
    else if (k < 16) elements.push({ id: `b${i}`, type: "box", x, y, rotation: 0, width: 8, height: 1, thickness: 1 });
    else if (k < 19) elements.push({ id: `l${i}`, type: "line", x, y, rotation: 0, width: 8, thickness: 1 });
    else elements.push({ id: `c${i}`, type: "barcode", x, y, rotation: 0, content: String(100000 + i), barcodeType: "CODE128", width: 8, height: 1.2, showText: false });
  }
  elements.push({ id: "drag-me", type: "box", x: 10, y: 10, rotation: 0, width: 20, height: 20, thickness: 2 });
  return { name: "Thousand", size: { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 }, elements };
}

const script = `
  ${PAGE_HELPERS}
  // The host's share: from the first render_elements call to its last answer.
  const host = { first: null, last: null, calls: 0 };
  const hostInvoke = window.invoke;
  window.invoke = async (command, args) => {
    if (command !== "render_elements") return hostInvoke(command, args);
    host.first ??= performance.now();
    host.calls++;
    const began = performance.now();
    try {
      return await hostInvoke(command, args);
    } finally {
      host.last = performance.now();
      (host.each ??= []).push([Math.round(began - host.first), Math.round(host.last - began), args.document.elements.length]);
    }
  };
  const stage = () => window.Konva?.stages?.find((s) => s.container().closest(".label-page"));
  const printed = () => stage()?.find(".printed-dots").length ?? 0;
  const button = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name);
  await until(() => button("Print Label (1000)"), "the label handed over");
  const opened = performance.now();
  // Every element that prints something: all of them here.
  await until(() => printed() >= 1000, "every element drawn from its dots");
  const openMs = performance.now() - opened;
  const hostMs = host.last - host.first;
  const hostCalls = host.each;

  // Keystrokes: the text t0 selected, a character added each time.
  // Ids may be renewed on opening: the first element is the first text, the last the box.
  const firstId = stage().find(".element")[0].id();
  const node = () => stage().findOne((n) => n.hasName("element") && n.id() === firstId);
  node().fire("click");
  await until(() => document.querySelector(".inspector label"), "the inspector");
  const field = labelled("Text Content");
  const keys = [];
  let content = field.value;
  for (let i = 0; i < 30; i++) {
    const before = node().findOne(".printed-dots")?.width();
    content += i % 2 ? "I" : "W";
    const start = performance.now();
    set(field, content, "input");
    await until(() => node().findOne(".printed-dots")?.width() !== before, "the typed text drawn");
    keys.push(performance.now() - start);
  }

  // Drag the 20 mm box with pointer events, as a hand does, one move per frame.
  const box = stage().find(".element").at(-1);
  const canvas = stage().content.querySelector("canvas");
  const r = canvas.getBoundingClientRect();
  const at = box.getClientRect();
  let x = r.left + at.x + 5, y = r.top + at.y + 5;
  const opts = (type) => ({ clientX: x, clientY: y, bubbles: true, pointerId: 1, pointerType: "mouse", isPrimary: true, buttons: type === "pointerup" ? 0 : 1 });
  const fire = (target, type) => {
    target.dispatchEvent(new PointerEvent(type, opts(type)));
    target.dispatchEvent(new MouseEvent(type.replace("pointer", "mouse"), opts(type)));
  };
  fire(stage().content, "pointerdown");
  const frames = [];
  for (let i = 0; i < 120; i++) {
    x += 2; y += 3;
    fire(window, "pointermove");
    await frame();
    frames.push(performance.now());
  }
  fire(window, "pointerup");
  const gaps = frames.slice(1).map((f, i) => f - frames[i]);
  return { openMs, hostMs, hostCalls, keys, gaps, moved: box.x() > at.x };
`;

const pct = (values, q) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)];
};
const median = (values) => pct(values, 0.5);

const dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-canvas-bench-"));
const file = path.join(dir, "thousand.json");
await fs.writeFile(file, JSON.stringify(bigLabel()));
const xvfb = await startXvfb();
const results = [];
try {
  for (let i = 0; i < runs; i++) {
    const home = path.join(dir, `home-${i}`);
    await fs.mkdir(home, { recursive: true });
    const run = await runWindow({ display: xvfb.display, env: { HOME: home }, args: [file], script, timeoutMs: 180000 });
    if (!run.result) throw new Error(`run ${i + 1}: ${run.failure ?? run.stderr}`);
    const r = run.result;
    const figures = {
      openMs: Math.round(r.openMs),
      openHostMs: Math.round(r.hostMs),
      openHostCalls: r.hostCalls.length,
      keystrokeMedianMs: Number(median(r.keys).toFixed(1)),
      keystrokeP95Ms: Number(pct(r.keys, 0.95).toFixed(1)),
      dragFrameMedianMs: Number(median(r.gaps).toFixed(1)),
      dragFrameP95Ms: Number(pct(r.gaps, 0.95).toFixed(1)),
      dragMoved: r.moved,
    };
    results.push(figures);
    console.log(`run ${i + 1}: ${JSON.stringify(figures)}`);
  }
  const m = (k) => median(results.map((f) => f[k]));
  console.log(
    `medians over ${runs} runs: open ${m("openMs")} ms; keystroke median ${m("keystrokeMedianMs")} ms, p95 ${m("keystrokeP95Ms")} ms; drag frame median ${m("dragFrameMedianMs")} ms, p95 ${m("dragFrameP95Ms")} ms`,
  );
} finally {
  await xvfb.stop();
  await fs.rm(dir, { recursive: true, force: true });
}
