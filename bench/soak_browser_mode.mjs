// Soak: N prints in a row through browser mode (Chromium, the page's `invoke`,
// the HTTP bridge, the command thread) to the loopback capture printer, each
// job compared byte for byte with what `tarvik-print invoke print_document`
// sends for the same document. Prints jobs sent, received and identical.
//
//   node bench/soak_browser_mode.mjs [N]      default 1000; needs build/ and e2e/node_modules
import { execFileSync } from "node:child_process";
import { startCapturePrinter } from "../e2e/support/capture.mjs";
import { tarvikPrint } from "../e2e/support/paths.mjs";
import { openStudio } from "../e2e/support/studio.mjs";

const count = Number(process.argv[2] ?? 1000);

const document = {
  size: { name: "100 x 150", width: 100, height: 150 },
  elements: [
    { type: "text", id: "t1", x: 4, y: 4, content: "Ship to: Kärt Õunapuu, Tartu 50090", fontSize: "3" },
    { type: "text", id: "t2", x: 4, y: 12, content: "Ref. №42 — 2 × parcel", fontSize: "2", rotation: 90 },
    { type: "barcode", id: "b1", x: 4, y: 30, content: "TRK0001234567", barcodeType: "CODE128", height: 20 },
    { type: "qrcode", id: "q1", x: 60, y: 30, content: "https://example.com/t/0001234567", size: 30 },
    { type: "line", id: "l1", x: 2, y: 60, width: 96, thickness: 3 },
    { type: "box", id: "x1", x: 1, y: 1, width: 98, height: 148, thickness: 2 },
  ],
};
const options = { copies: 2, density: 10, speed: 4, paperType: "gap", autoCut: true };

const printer = await startCapturePrinter();
const target = { type: "tcp", ip: "127.0.0.1", port: printer.port };

// The reference: the same document through the command line.
execFileSync(tarvikPrint, ["invoke", "print_document", "-"], { input: JSON.stringify({ target, document, options }) });
const [reference] = await printer.waitForJobs(1);
printer.jobs.length = 0;

const studio = await openStudio();
let sent = 0;
let failed = 0;
try {
  const page = await studio.newPage("/");
  for (let i = 0; i < count; i++) {
    const outcome = await page.evaluate(
      (args) => invoke("print_document", args).then(() => "ok", (error) => String(error)),
      { target, document, options },
    );
    sent += 1;
    if (outcome !== "ok") {
      failed += 1;
      console.error(`print ${i + 1}: ${outcome}`);
    }
  }
  await printer.waitForJobs(sent - failed, 30000).catch(() => undefined);
} finally {
  await studio.close();
  await printer.close();
}
const received = printer.jobs.length;
const identical = printer.jobs.filter((job) => job.equals(reference)).length;
console.log(`job size: ${reference.length} bytes`);
console.log(`jobs sent: ${sent}, failed: ${failed}, received: ${received}, identical to invoke: ${identical}`);
process.exitCode = sent === count && received === count && identical === count ? 0 : 1;
