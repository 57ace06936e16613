// The command bridge in browser mode, through Debian's Chromium: the page comes
// from the embedded files, `invoke` reaches the dispatcher, refusals hold, and
// the opener's click rule decides which link clicks leave the studio.
import assert from "node:assert/strict";
import fs from "node:fs/promises";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { startCapturePrinter } from "./support/capture.mjs";
import { repoDir } from "./support/paths.mjs";
import { startServe } from "./support/server.mjs";
import { openStudio } from "./support/studio.mjs";
import { spawn } from "node:child_process";
import { tarvikPrint } from "./support/paths.mjs";

// A raw HTTP request, so that Host and other headers are exactly what we send.
function rawRequest(port, { method = "GET", path = "/", headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, method, path, headers, setHost: false }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

describe("browser mode", () => {
  let studio;
  let page;
  let openerLog;

  before(async () => {
    openerLog = path.join(await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-opener-")), "opened.txt");
    studio = await openStudio({ env: { TARVIK_OPENER_LOG: openerLog } });
    page = await studio.newPage("/");
  });

  after(async () => {
    await studio?.close();
    await fs.rm(path.dirname(openerLog), { recursive: true, force: true });
  });

  test("the page and its files come from the executable", async () => {
    assert.equal(await page.title(), "Tarvik Print");
    assert.equal(await page.evaluate(() => typeof window.invoke), "function");
    // The module script and style sheet of the build were served and ran.
    const scripts = await page.evaluate(() => [...document.scripts].map((s) => s.src).filter(Boolean));
    assert.ok(scripts.length > 0, "the built page names its script bundle");
    for (const src of scripts) {
      const res = await rawRequest(studio.server.port, {
        path: new URL(src).pathname,
        headers: { Host: `127.0.0.1:${studio.server.port}`, ...studio.server.headers },
      });
      assert.equal(res.status, 200, src);
      assert.match(res.headers["content-type"], /^text\/javascript/);
    }
    // A public file arrives byte for byte.
    const icon = await rawRequest(studio.server.port, {
      path: "/tarvik-mark.png",
      headers: { Host: `127.0.0.1:${studio.server.port}`, ...studio.server.headers },
    });
    assert.equal(icon.status, 200);
    assert.equal(icon.headers["content-type"], "image/png");
    assert.deepEqual(icon.body, await fs.readFile(path.join(repoDir, "frontend", "public", "tarvik-mark.png")));
  });

  test("the fallback face Work Sans ships with the page in weights 300 to 700", async () => {
    const weights = await page.evaluate(async () => {
      const loaded = {};
      for (const weight of [300, 400, 500, 600, 700]) {
        const faces = await document.fonts.load(`${weight} 16px "Work Sans"`);
        loaded[weight] = faces.filter((f) => f.family.replace(/['"]/g, "") === "Work Sans" && f.status === "loaded").map((f) => f.weight);
      }
      return loaded;
    });
    assert.deepEqual(weights, { 300: ["300"], 400: ["400"], 500: ["500"], 600: ["600"], 700: ["700"] });
  });

  test("client-side routes survive a reload; missing files are 404", async () => {
    const route = await studio.newPage("/settings/printers");
    assert.equal(await route.title(), "Tarvik Print");
    assert.equal(await route.evaluate(() => typeof window.invoke), "function");
    await route.context().close();
    const missing = await rawRequest(studio.server.port, {
      path: "/assets/no-such-file.js",
      headers: { Host: `127.0.0.1:${studio.server.port}`, ...studio.server.headers },
    });
    assert.equal(missing.status, 404);
  });

  test("invoke runs a command and resolves with its result", async () => {
    const printer = await startCapturePrinter();
    try {
      const result = await page.evaluate(
        (port) => invoke("print_raw", { target: { type: "tcp", ip: "127.0.0.1", port }, data: [0x53, 0x49, 0x5a, 0x45, 0x0d, 0x0a] }),
        printer.port,
      );
      assert.equal(result, null);
      const [job] = await printer.waitForJobs(1);
      assert.equal(job.toString("latin1"), "SIZE\r\n");
    } finally {
      await printer.close();
    }
  });

  const rejections = [
    { name: "a misspelt command", cmd: "get_printer_queu", args: { printerName: "x" }, error: "Command get_printer_queu not found" },
    {
      name: "a key in the wrong case",
      cmd: "get_printer_queue",
      args: { printername: "x" },
      error: "invalid args `printerName` for command `get_printer_queue`: command get_printer_queue missing required key printerName",
    },
    { name: "an unknown plug-in", cmd: "plugin:store|get", args: {}, error: "Command plugin:store|get not found" },
    { name: "an opener address of another scheme", cmd: "plugin:opener|open_url", args: { url: "file:///etc/passwd" }, error: "Not allowed to open file:///etc/passwd" },
  ];
  for (const { name, cmd, args, error } of rejections) {
    test(`invoke rejects with the error text: ${name}`, async () => {
      const outcome = await page.evaluate(
        ([cmd, args]) => invoke(cmd, args).then((value) => ({ resolved: value }), (reason) => ({ rejected: reason })),
        [cmd, args],
      );
      assert.deepEqual(outcome, { rejected: error });
    });
  }

  test("calls made together are each answered once, with their own answer", async () => {
    const answers = await page.evaluate(() =>
      Promise.all(Array.from({ length: 12 }, (_, i) => invoke(`missing_${i}`, {}).catch((e) => e))),
    );
    assert.deepEqual(answers, Array.from({ length: 12 }, (_, i) => `Command missing_${i} not found`));
  });

  test("only the printed address opens the studio: the page and calls without its cookie are refused", async () => {
    const { port, token, address, headers: withCookie } = studio.server;
    const ownHost = `127.0.0.1:${port}`;
    const refusal = /^Tarvik Print: open the address that `tarvik-print serve` printed \(http:\/\/127\.0\.0\.1:\d+\/\?t=…\)/;

    // Another local process fetching the page gets neither the page nor the key.
    for (const pathname of ["/", "/designer", "/tarvik-mark.png", `/?t=${"0".repeat(64)}`]) {
      const res = await rawRequest(port, { path: pathname, headers: { Host: ownHost } });
      assert.equal(res.status, 403, pathname);
      assert.match(res.body.toString(), refusal, pathname);
      assert.ok(!res.body.toString().includes(token), pathname);
      assert.equal(res.headers["set-cookie"], undefined, pathname);
    }

    // The printed address sets the run's cookie and sends the browser on without the key.
    const first = await rawRequest(port, { path: new URL(address).pathname + new URL(address).search, headers: { Host: ownHost } });
    assert.equal(first.status, 303);
    assert.equal(first.headers.location, "/");
    assert.deepEqual(first.headers["set-cookie"], [`tarvik-print-${port}=${token}; Path=/; HttpOnly; SameSite=Strict`]);
    const deep = await rawRequest(port, { path: `/history?t=${token}`, headers: { Host: ownHost } });
    assert.equal(deep.headers.location, "/history");
    const sneaky = await rawRequest(port, { path: `//attacker.example/?t=${token}`, headers: { Host: ownHost } });
    assert.equal(sneaky.headers.location, "/");
    const index = await rawRequest(port, { headers: { Host: ownHost, ...withCookie } });
    assert.equal(index.status, 200);
    assert.ok(!index.body.toString().includes(token), "the page itself never holds the key");

    const call = JSON.stringify({ cmd: "get_printer_queu", args: {} });
    const post = (headers) => rawRequest(port, { method: "POST", path: "/invoke", headers: { "Content-Type": "application/json", ...headers }, body: call });
    const accepted = await post({ Host: ownHost, ...withCookie });
    assert.equal(accepted.status, 200);
    assert.deepEqual(JSON.parse(accepted.body), { error: "Command get_printer_queu not found" });

    const refused = [
      ["no cookie", { Host: ownHost }],
      ["the token as a header, as calls once carried it", { Host: ownHost, "X-Tarvik-Token": token }],
      ["a wrong cookie", { Host: ownHost, Cookie: `tarvik-print-${port}=${"0".repeat(64)}` }],
      ["another port's cookie name", { Host: ownHost, Cookie: `tarvik-print-${port + 1}=${token}` }],
      ["a foreign Host", { Host: `attacker.example:${port}`, ...withCookie }],
      ["localhost in Host", { Host: `localhost:${port}`, ...withCookie }],
      ["another port in Host", { Host: `127.0.0.1:${port + 1}`, ...withCookie }],
      ["a foreign Origin", { Host: ownHost, Origin: "http://attacker.example", ...withCookie }],
    ];
    for (const [name, headers] of refused) {
      const res = await post(headers);
      assert.equal(res.status, 403, name);
      assert.ok(!("ok" in JSON.parse(res.body)), name);
    }
    const noCookie = JSON.parse((await post({ Host: ownHost })).body);
    assert.match(noCookie.error, refusal);

    // The page is not handed to a rebound name either.
    const rebound = await rawRequest(port, { path: `/?t=${token}`, headers: { Host: `attacker.example:${port}` } });
    assert.equal(rebound.status, 403);
    assert.equal(rebound.headers["set-cookie"], undefined);
    // The key is printed once, in the address line, and nowhere else.
    assert.equal(studio.server.stdout(), `Tarvik Print is being served at ${address}\n`);
    assert.ok(!studio.server.stderr().includes(token));
  });

  test("a browser that opens the printed address gets the studio; one that does not, the refusal", async () => {
    const context = await studio.browser.newContext({ withoutAccess: true });
    const stranger = await context.newPage();
    const res = await stranger.goto(studio.server.url);
    assert.equal(res.status(), 403);
    assert.match(await stranger.textContent("body"), /open the address that `tarvik-print serve` printed/);

    await stranger.goto(studio.server.address);
    assert.equal(stranger.url(), studio.server.url, "the key leaves the address bar");
    assert.equal(await stranger.title(), "Tarvik Print");
    assert.equal(await stranger.evaluate(() => invoke("no_such_command", {}).catch((e) => e)), "Command no_such_command not found");
    assert.equal(await stranger.evaluate(() => document.cookie), "", "the cookie is out of the page's reach");
    await stranger.reload();
    assert.equal(await stranger.title(), "Tarvik Print", "a reload keeps access for this run");
    await context.close();
  });

  // Which link clicks go to the opener. `prevented` says whether the click's
  // navigation was cancelled by the opener script; handed-over addresses are
  // checked against the opener's log at the end.
  const clicks = [
    { name: "target _blank, https", html: '<a href="https://example.com/blank" target="_blank">x</a>', opened: "https://example.com/blank" },
    { name: "target _BLANK in capitals", html: '<a href="https://example.com/caps" target="_BLANK">x</a>', opened: "https://example.com/caps" },
    { name: "no target, plain click", html: '<a href="https://example.com/plain">x</a>', opened: null },
    { name: "no target, Ctrl held", html: '<a href="https://example.com/ctrl">x</a>', modifiers: ["Control"], opened: "https://example.com/ctrl" },
    { name: "no target, Shift held", html: '<a href="http://example.com/shift">x</a>', modifiers: ["Shift"], opened: "http://example.com/shift" },
    { name: "target _blank, Alt held", html: '<a href="https://example.com/alt" target="_blank">x</a>', modifiers: ["Alt"], opened: null },
    { name: "Ctrl and Meta held", html: '<a href="https://example.com/meta">x</a>', modifiers: ["Control", "Meta"], opened: null },
    { name: "middle button", html: '<a href="https://example.com/middle" target="_blank">x</a>', button: "middle", opened: null },
    { name: "mailto, target _blank", html: '<a href="mailto:help@example.com" target="_blank">x</a>', opened: "mailto:help@example.com" },
    { name: "tel, Ctrl held", html: '<a href="tel:+3725551234">x</a>', modifiers: ["Control"], opened: "tel:+3725551234" },
    { name: "ftp, target _blank", html: '<a href="ftp://example.com/f" target="_blank">x</a>', opened: null },
    { name: "javascript:, target _blank", html: '<a href="javascript:void 0" target="_blank">x</a>', opened: null },
    { name: "link without an address", html: '<a target="_blank">x</a>', opened: null },
    { name: "a child of the link is clicked", html: '<a href="https://example.com/child" target="_blank"><span>x</span></a>', target: "span", opened: "https://example.com/child" },
    { name: "relative address, target _blank", html: '<a href="/help" target="_blank">x</a>', opened: "/help" },
    {
      name: "another handler cancelled the click",
      html: '<a href="https://example.com/cancelled" target="_blank" onclick="event.preventDefault()">x</a>',
      opened: null,
      cancelledByPage: true,
    },
    { name: "a link inside a shadow root", shadow: '<a href="https://example.com/shadow" target="_blank">x</a>', opened: "https://example.com/shadow" },
  ];

  const readLog = async () => (await fs.readFile(openerLog, "utf8").catch(() => "")).split("\n").filter(Boolean);
  async function waitFor(check, what, timeoutMs = 10000) {
    const deadline = Date.now() + timeoutMs;
    while (!(await check())) {
      if (Date.now() > deadline) assert.fail(`timed out: ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  test("the opener's click rule, case by case", async () => {
    const rulePage = await studio.newPage("/");
    // Registered after the opener's listener: records its verdict, then stops
    // every navigation so that no click leaves the machine.
    await rulePage.evaluate(() => {
      window.__verdicts = [];
      window.addEventListener("click", (event) => {
        window.__verdicts.push(event.defaultPrevented);
        event.preventDefault();
      });
    });
    const expected = [];
    for (const [i, c] of clicks.entries()) {
      await rulePage.evaluate(
        ([i, c]) => {
          document.getElementById("case")?.remove();
          const host = document.createElement("div");
          host.id = "case";
          host.style.cssText = "position:fixed;top:40%;left:40%;z-index:2147483647;background:white;font-size:40px";
          document.body.append(host);
          if (c.shadow) host.attachShadow({ mode: "open" }).innerHTML = c.shadow;
          else host.innerHTML = c.html;
          window.__verdicts = [];
        },
        [i, c],
      );
      const selector = c.shadow ? "#case a" : `#case ${c.target ?? "a"}`;
      await rulePage.click(selector, { button: c.button ?? "left", modifiers: c.modifiers ?? [] });
      const verdicts = await rulePage.evaluate(() => window.__verdicts);
      if (c.button === "middle") {
        assert.deepEqual(verdicts, [], `${c.name}: a middle click is no click`);
      } else {
        assert.deepEqual(verdicts, [c.opened !== null || Boolean(c.cancelledByPage)], c.name);
      }
      if (c.opened) {
        const url = c.opened.startsWith("/") ? new URL(c.opened, studio.server.url).href : c.opened;
        expected.push(url);
        // One at a time: calls in flight together may reach the server in any order.
        await waitFor(async () => (await readLog()).includes(url), `${c.name}: ${url} reaches the opener`);
      }
    }
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await readLog(), expected, "nothing else reached the opener");
    await rulePage.context().close();
  });

  test("a plain click on an in-app link navigates inside the page", async () => {
    const before = (await fs.readFile(openerLog, "utf8").catch(() => "")).length;
    const nav = await studio.newPage("/");
    await nav.evaluate(() => {
      const link = document.createElement("a");
      link.id = "inapp";
      link.href = "/history";
      link.textContent = "history";
      link.style.cssText = "position:fixed;top:10px;left:50%;z-index:2147483647;font-size:40px;background:white";
      document.body.append(link);
    });
    await Promise.all([nav.waitForURL(`${studio.server.url}history`), nav.click("#inapp")]);
    assert.equal(await nav.evaluate(() => typeof window.invoke), "function");
    assert.equal((await fs.readFile(openerLog, "utf8").catch(() => "")).length, before);
    await nav.context().close();
  });
});

describe("serve's own options", () => {
  test("--open hands the printed address, with its key, to the opener", async () => {
    const dir = await fs.mkdtemp(path.join(os.tmpdir(), "tarvik-open-"));
    const log = path.join(dir, "opened.txt");
    const server = await startServe({ args: ["--open"], env: { TARVIK_OPENER_LOG: log } });
    try {
      assert.equal(await fs.readFile(log, "utf8"), `${server.address}\n`);
      assert.match(server.address, /^http:\/\/127\.0\.0\.1:\d+\/\?t=[0-9a-f]{64}$/);
    } finally {
      await server.stop();
      await fs.rm(dir, { recursive: true, force: true });
    }
  });

  test("a port held by another program ends serve with a message and exit code 1", async () => {
    // A studio of the same user on the port is met instead (the desktop tests); anything else is a failure.
    const other = net.createServer();
    await new Promise((resolve) => other.listen(0, "127.0.0.1", resolve));
    const server = { port: other.address().port, stop: () => new Promise((resolve) => other.close(resolve)) };
    try {
      const child = spawn(tarvikPrint, ["serve", "--port", String(server.port)], { stdio: ["ignore", "pipe", "pipe"] });
      let stdout = "";
      let stderr = "";
      child.stdout.on("data", (c) => (stdout += c));
      child.stderr.on("data", (c) => (stderr += c));
      const code = await new Promise((resolve) => child.once("exit", resolve));
      assert.equal(code, 1);
      assert.equal(stdout, "");
      assert.match(stderr, new RegExp(`cannot listen on 127\\.0\\.0\\.1:${server.port}`));
    } finally {
      await server.stop();
    }
  });

  for (const signal of ["SIGINT", "SIGTERM"]) {
    test(`${signal} stops serve cleanly`, async () => {
      const server = await startServe();
      assert.deepEqual(await server.stopWith(signal), { code: 0, signal: null });
    });
  }
});
