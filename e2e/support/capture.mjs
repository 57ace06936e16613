// A loopback TCP "printer" that keeps what each connection sent.
import net from "node:net";

export async function startCapturePrinter() {
  const jobs = [];
  const waiters = [];
  const server = net.createServer((socket) => {
    const chunks = [];
    socket.on("data", (chunk) => chunks.push(chunk));
    socket.on("end", () => {
      jobs.push(Buffer.concat(chunks));
      socket.end();
      for (const wake of waiters.splice(0)) wake();
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    port: server.address().port,
    jobs,
    // Resolves once `count` connections have been received in full.
    async waitForJobs(count, timeoutMs = 10000) {
      const deadline = Date.now() + timeoutMs;
      while (jobs.length < count) {
        if (Date.now() > deadline) throw new Error(`expected ${count} jobs, got ${jobs.length}`);
        await new Promise((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, 100);
        });
      }
      return jobs;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// The health panel's status query, sent after each probe that reached the printer.
const STATUS_QUERY = Buffer.from([0x1b, 0x21, 0x3f]);

// What identify_printer asks, on a connection of its own, when a printer is connected for the first time.
const IDENTIFY_QUESTIONS = ["\x1b!?", "~!T\r\n", 'OUT GETSETTING$("SYSTEM","INFORMATION","DPI")\r\n', "~HI"];

function onlyQuestions(job) {
  let rest = job.toString("latin1");
  for (const question of IDENTIFY_QUESTIONS) rest = rest.split(question).join("");
  return rest.length === 0;
}

// Connections that carried a job; a probe connects and sends nothing, a status
// query sends <ESC>!? alone (and waits in vain for the answer), identification its questions.
export const printedJobs = (printer) =>
  printer.jobs.filter((job) => job.length > 0 && !job.equals(STATUS_QUERY) && !onlyQuestions(job));

export async function waitForPrintedJobs(printer, count, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (printedJobs(printer).length < count) {
    if (Date.now() > deadline) throw new Error(`expected ${count} printed jobs, got ${printedJobs(printer).length}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return printedJobs(printer);
}

// The job printed after the first `before` ones.
export async function nextJob(printer, before, timeoutMs = 20000) {
  return (await waitForPrintedJobs(printer, before + 1, timeoutMs))[before];
}

// The remembered-device record of a loopback TCP printer.
export const tcpDevice = (port, name = "Capture Printer") => ({
  id: `tcp-127.0.0.1-${port}`,
  name,
  detail: `TCP/IP Network Port ${port} • Raw Socket`,
  deviceType: "tcp",
  isLikelyPrinter: true,
  ip: "127.0.0.1",
  port,
  status: "ready",
  category: "thermal",
  isRecommended: true,
});

// A loopback port with nothing listening: bound once, then released.
export async function closedPort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}
