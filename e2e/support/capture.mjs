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
