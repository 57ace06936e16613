// Browser mode's bounds against whoever can reach the loopback port: idle and
// half-sent connections, which need no key, never keep the key's owner from
// an answer; deep JSON, large heads and bodies get a refusal, not a crash or a
// wait; only one exact Host is taken.
import assert from "node:assert/strict";
import net from "node:net";
import { after, before, describe, test } from "node:test";
import { startServe } from "./support/server.mjs";

// The bounds browser mode keeps (src/app/serve/request_limits.h).
const maxWaiting = 256;
const headDeadlineMs = 5000;

function connect(port) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ host: "127.0.0.1", port });
    socket.setTimeout(15000, () => socket.destroy(new Error("no answer in 15 s")));
    socket.once("connect", () => resolve(socket));
    socket.once("error", reject);
  });
}

// Sends `bytes` and collects everything until the server closes the connection.
async function exchange(port, bytes) {
  const socket = await connect(port);
  return new Promise((resolve, reject) => {
    const chunks = [];
    socket.on("data", (c) => chunks.push(c));
    socket.once("error", reject);
    socket.once("close", () => resolve(Buffer.concat(chunks).toString("latin1")));
    socket.end(bytes);
  });
}

function parseAnswers(text) {
  const answers = [];
  let rest = text;
  while (rest.length > 0) {
    const end = rest.indexOf("\r\n\r\n");
    if (end < 0) break;
    const [statusLine, ...lines] = rest.slice(0, end).split("\r\n");
    const headers = Object.fromEntries(lines.map((l) => [l.slice(0, l.indexOf(":")).toLowerCase(), l.slice(l.indexOf(":") + 1).trim()]));
    const length = Number(headers["content-length"] ?? 0);
    const body = Buffer.from(rest.slice(end + 4, end + 4 + length), "latin1").toString("utf8");
    answers.push({ status: Number(statusLine.split(" ")[1]), headers, body });
    rest = rest.slice(end + 4 + length);
  }
  return answers;
}

function request({ method = "GET", path = "/", headers = [], body = "" }) {
  const lines = [`${method} ${path} HTTP/1.1`, ...headers];
  if (method === "POST") lines.push(`Content-Length: ${Buffer.byteLength(body)}`);
  return `${lines.join("\r\n")}\r\n\r\n${body}`;
}

const nested = (levels) => "[".repeat(levels) + "]".repeat(levels);

describe("browser mode's bounds", () => {
  let server;
  let own;
  let cookie;
  const call = (cmd, args = {}) => JSON.stringify({ cmd, args });

  before(async () => {
    server = await startServe();
    own = `Host: 127.0.0.1:${server.port}`;
    cookie = `Cookie: ${server.headers.Cookie}`;
  });

  after(async () => {
    assert.deepEqual(await server.stop(), { code: 0, signal: null }, "serve stopped cleanly after all of it");
  });

  async function ownersCall(cmd = "no_such_command") {
    const [answer] = parseAnswers(
      await exchange(server.port, request({ method: "POST", path: "/invoke", headers: [own, cookie, "Connection: close"], body: call(cmd) })),
    );
    return answer;
  }

  test("300 idle connections, silent or half a request line, do not keep the owner's call waiting", async (t) => {
    const idle = [];
    const ended = [];
    for (let i = 0; i < 300; i++) {
      const socket = await connect(server.port);
      const entry = { socket, received: "", connectedAt: Date.now(), endedAt: null };
      socket.setTimeout(0);
      socket.on("data", (c) => (entry.received += c.toString("latin1")));
      socket.on("error", () => {});
      socket.once("close", () => {
        entry.endedAt = Date.now();
        ended.push(entry);
      });
      if (i % 2 === 1) socket.write("POST /inv");
      idle.push(entry);
    }

    const started = performance.now();
    const answer = await ownersCall();
    const tookMs = performance.now() - started;
    t.diagnostic(`the owner's call was answered in ${tookMs.toFixed(1)} ms with 300 idle connections open`);
    assert.equal(answer.status, 200);
    assert.deepEqual(JSON.parse(answer.body), { error: "Command no_such_command not found" });
    assert.ok(tookMs < 1000, `answered in ${tookMs.toFixed(1)} ms`);

    // At most maxWaiting wait at once: the longest-waiting went at once.
    for (let i = 0; i < 40 && ended.length < 300 - maxWaiting; i++) await new Promise((r) => setTimeout(r, 50));
    assert.ok(ended.length >= 300 - maxWaiting, `${ended.length} of the idle connections were sent away at once`);
    assert.ok(ended.every((e) => e.endedAt - e.connectedAt < headDeadlineMs), "those went before any deadline");

    // The rest are ended by the head deadline, a half-sent request with a 408.
    for (let i = 0; i < 200 && ended.length < 300; i++) await new Promise((r) => setTimeout(r, 50));
    assert.equal(ended.length, 300, "every idle connection was ended by the server");
    const timedOut = idle.filter((e) => e.endedAt - e.connectedAt >= headDeadlineMs - 100);
    assert.ok(timedOut.length >= maxWaiting - 10, `${timedOut.length} were held until the deadline`);
    for (const [i, entry] of idle.entries()) {
      if (i % 2 === 1 && timedOut.includes(entry)) assert.match(entry.received, /^HTTP\/1\.1 408 /, `half-sent connection ${i}`);
      else assert.equal(entry.received, "", `connection ${i} was closed without an answer`);
    }
  });

  test("a document nested 100 000 deep is refused with the text, and serve answers on", async () => {
    const body = JSON.stringify({ cmd: "print_document", args: {} }).replace(
      "{}}",
      `{"target":${nested(100000)},"document":${nested(100000)}}}`,
    );
    const [refused] = parseAnswers(await exchange(server.port, request({ method: "POST", path: "/invoke", headers: [own, cookie], body })));
    assert.equal(refused.status, 400);
    assert.deepEqual(JSON.parse(refused.body), { error: "The call is refused: the JSON is nested deeper than 512 levels" });
    const [after] = parseAnswers(
      await exchange(server.port, request({ method: "POST", path: "/invoke", headers: [own, cookie], body: call("print_document", { document: JSON.parse(nested(500)) }) })),
    );
    assert.equal(after.status, 200);
    assert.match(JSON.parse(after.body).error, /^invalid args `target` for command `print_document`/);
  });

  test("a head, a length or a body past its bound is answered with a refusal, not a wait", async () => {
    const cases = [
      {
        name: "a head larger than 32 KiB",
        bytes: request({ headers: [own, cookie, `X-Padding: ${"a".repeat(8000)}`, `X-More: ${"b".repeat(8000)}`, `X-Yet: ${"c".repeat(8000)}`, `X-Last: ${"d".repeat(9000)}`] }),
        status: 431,
        text: "The request's head is larger than browser mode takes",
      },
      {
        name: "a Content-Length over 256 MiB, before any of the body",
        bytes: `POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\nContent-Length: 268435457\r\n\r\n`,
        status: 413,
        text: "The request is larger than the 256 MiB taken",
      },
      {
        name: "a POST that gives no length",
        bytes: `POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\n\r\n`,
        status: 411,
        text: "A request with a body must give its Content-Length",
      },
      {
        name: "a length that is not even text",
        bytes: Buffer.from(`POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\nContent-Length: \xff\r\n\r\n`, "latin1"),
        status: 400,
        text: 'The Content-Length "\ufffd" is not a number of bytes',
      },
      {
        name: "a length and chunks at once",
        bytes: `POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n`,
        status: 400,
        text: "A request may not give both a Content-Length and a Transfer-Encoding",
      },
    ];
    for (const c of cases) {
      const started = performance.now();
      const [answer] = parseAnswers(await exchange(server.port, c.bytes));
      assert.equal(answer?.status, c.status, c.name);
      const text = answer.headers["content-type"].startsWith("application/json") ? JSON.parse(answer.body).error : answer.body;
      assert.equal(text, c.text, c.name);
      assert.equal(answer.headers.connection, "close", c.name);
      assert.ok(performance.now() - started < headDeadlineMs, `${c.name}: answered before any deadline`);
    }
  });

  test("a chunked call is taken, and one that runs past 256 MiB is stopped there", async () => {
    const chunked = (text) => `${Buffer.byteLength(text).toString(16)}\r\n${text}\r\n0\r\n\r\n`;
    const [small] = parseAnswers(
      await exchange(server.port, `POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n${chunked(call("no_such_command"))}`),
    );
    assert.equal(small.status, 200);
    assert.deepEqual(JSON.parse(small.body), { error: "Command no_such_command not found" });

    // 1 MiB chunks until the server answers, at most 300 of them.
    const socket = await connect(server.port);
    const received = [];
    let closed = false;
    socket.on("data", (c) => received.push(c));
    socket.on("error", () => {});
    socket.once("close", () => (closed = true));
    socket.write(`POST /invoke HTTP/1.1\r\n${own}\r\n${cookie}\r\nTransfer-Encoding: chunked\r\n\r\n`);
    const piece = Buffer.alloc(1024 * 1024, 0x20);
    let sentMiB = 0;
    while (received.length === 0 && !closed && sentMiB < 300) {
      socket.write("100000\r\n");
      socket.write(piece);
      const flushed = socket.write("\r\n");
      sentMiB++;
      if (!flushed) {
        await new Promise((resolve) => {
          const done = () => {
            socket.off("drain", done);
            socket.off("close", done);
            resolve();
          };
          socket.on("drain", done);
          socket.on("close", done);
        });
      }
    }
    for (let i = 0; i < 100 && !closed; i++) await new Promise((r) => setTimeout(r, 50));
    const [answer] = parseAnswers(Buffer.concat(received).toString("latin1"));
    assert.equal(answer?.status, 413, `answered after ${sentMiB} MiB: ${answer?.body}`);
    assert.deepEqual(JSON.parse(answer.body), { error: "The request is larger than the 256 MiB taken" });
    // 256 MiB and what the two ends' socket buffers held.
    assert.ok(sentMiB < 290, `${sentMiB} MiB were sent before the refusal`);
    socket.destroy();
  });

  test("Host: exactly 127.0.0.1:PORT, once", async () => {
    const port = server.port;
    const cases = [
      { name: "the printed address", hosts: [`127.0.0.1:${port}`], status: 200 },
      { name: "localhost", hosts: [`localhost:${port}`], status: 403 },
      { name: "a second Host, the same", hosts: [`127.0.0.1:${port}`, `127.0.0.1:${port}`], status: 403 },
      { name: "a second Host, another", hosts: [`127.0.0.1:${port}`, `attacker.example:${port}`], status: 403 },
      { name: "another first", hosts: [`attacker.example:${port}`, `127.0.0.1:${port}`], status: 403 },
      { name: "an empty second Host", hosts: [`127.0.0.1:${port}`, ""], status: 403 },
      { name: "the colon %-encoded", hosts: [`127.0.0.1%3a${port}`], status: 403 },
      { name: "no Host", hosts: [], status: 403 },
    ];
    for (const c of cases) {
      const headers = [...c.hosts.map((h) => `Host: ${h}`), cookie, "Connection: close"];
      const [answer] = parseAnswers(await exchange(port, request({ method: "POST", path: "/invoke", headers, body: call("no_such_command") })));
      assert.equal(answer.status, c.status, c.name);
      if (c.status === 403) assert.deepEqual(JSON.parse(answer.body), { error: "Forbidden: this address is not served here" }, c.name);
    }
  });

  test("a kept-alive connection is answered request after request, two sent at once included", async () => {
    const first = request({ method: "POST", path: "/invoke", headers: [own, cookie], body: call("first_missing") });
    const second = request({ method: "POST", path: "/invoke", headers: [own, cookie, "Connection: close"], body: call("second_missing") });
    const answers = parseAnswers(await exchange(server.port, first + second));
    assert.deepEqual(
      answers.map((a) => [a.status, JSON.parse(a.body).error]),
      [
        [200, "Command first_missing not found"],
        [200, "Command second_missing not found"],
      ],
    );
    assert.match(answers[0].headers["keep-alive"], /^timeout=2, max=100$/);
  });
});
