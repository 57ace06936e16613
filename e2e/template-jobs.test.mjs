// The jobs the built-in templates print, and the gap feed, on every printer
// the studio drives, held to fixed digests: a change in how the host is built
// inside must not change one byte of what reaches a printer. When a change is
// meant to alter the bytes, run with TARVIK_RECORD_JOBS=1 to print the new table.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { printedJobs, startCapturePrinter } from "./support/capture.mjs";
import { tarvikPrint } from "./support/paths.mjs";
import { loadCatalogue } from "./support/templates.mjs";

const run = promisify(execFile);

const PRINTERS = [
  { language: "tspl", dotsPerMm: 8 },
  { language: "tspl", dotsPerMm: 12 },
  { language: "tspl", dotsPerMm: 24 },
  { language: "zpl", dotsPerMm: 8 },
  { language: "zpl", dotsPerMm: 12 },
  { language: "zpl", dotsPerMm: 24 },
];
const OPTIONS = [
  { name: "defaults", options: undefined },
  { name: "options", options: { copies: 3, density: 12, speed: 3, paperType: "continuous", autoCut: true } },
];

// sha-256 of each job, its first 16 hex digits.
const EXPECTED = {
  "retail-barcode-58x40 tspl-8 defaults": "0de7f30f1e111f3a",
  "retail-barcode-58x40 tspl-8 options": "65c96ade46b7a5ac",
  "retail-barcode-58x40 tspl-12 defaults": "795a4aa76091bff1",
  "retail-barcode-58x40 tspl-12 options": "2381990a2900d328",
  "retail-barcode-58x40 tspl-24 defaults": "81123439b5de0aca",
  "retail-barcode-58x40 tspl-24 options": "957bf16aa8a9dd16",
  "retail-barcode-58x40 zpl-8 defaults": "984897d5e71105a5",
  "retail-barcode-58x40 zpl-8 options": "c0283d2792e7d41c",
  "retail-barcode-58x40 zpl-12 defaults": "50cf92b0e20f71f7",
  "retail-barcode-58x40 zpl-12 options": "5fb5cbf7043857f6",
  "retail-barcode-58x40 zpl-24 defaults": "9f64650d841f8b8c",
  "retail-barcode-58x40 zpl-24 options": "d6278b0fa12f511c",
  "price-tag-40x30 tspl-8 defaults": "85691c71421ef4bf",
  "price-tag-40x30 tspl-8 options": "38a6d7d1c82bd33a",
  "price-tag-40x30 tspl-12 defaults": "85229fe7c5f0e71e",
  "price-tag-40x30 tspl-12 options": "264c3e55d7315511",
  "price-tag-40x30 tspl-24 defaults": "78e8820d18207a69",
  "price-tag-40x30 tspl-24 options": "5f8a7e4bf0ff9dcf",
  "price-tag-40x30 zpl-8 defaults": "eb5e5a4b598c6adf",
  "price-tag-40x30 zpl-8 options": "2c594881dda03298",
  "price-tag-40x30 zpl-12 defaults": "dc86c0c276fb369f",
  "price-tag-40x30 zpl-12 options": "77bec3bbce898bae",
  "price-tag-40x30 zpl-24 defaults": "57e585f5cdf83d35",
  "price-tag-40x30 zpl-24 options": "e44fad274d5192b3",
  "jewelry-dumbbell-40x25 tspl-8 defaults": "442c55fe85f7b91e",
  "jewelry-dumbbell-40x25 tspl-8 options": "34c653b6f06993eb",
  "jewelry-dumbbell-40x25 tspl-12 defaults": "d2c7f0148b064513",
  "jewelry-dumbbell-40x25 tspl-12 options": "4d8ae6b808736fd7",
  "jewelry-dumbbell-40x25 tspl-24 defaults": "eb732cbb4c2acc8e",
  "jewelry-dumbbell-40x25 tspl-24 options": "d7f95b0fafa36307",
  "jewelry-dumbbell-40x25 zpl-8 defaults": "c62d74667b1a52c3",
  "jewelry-dumbbell-40x25 zpl-8 options": "deeac537d6d8b1ca",
  "jewelry-dumbbell-40x25 zpl-12 defaults": "5063b26a7d787f21",
  "jewelry-dumbbell-40x25 zpl-12 options": "de6738f0360f3bf5",
  "jewelry-dumbbell-40x25 zpl-24 defaults": "fc06a5c528c4dec4",
  "jewelry-dumbbell-40x25 zpl-24 options": "63ab084ac570f1a9",
  "shipping-4x6 tspl-8 defaults": "47eae76d1a0ee41b",
  "shipping-4x6 tspl-8 options": "c77fd2019e4280b8",
  "shipping-4x6 tspl-12 defaults": "a69d3f97eef7ff91",
  "shipping-4x6 tspl-12 options": "1850066ed7de739c",
  "shipping-4x6 tspl-24 defaults": "0a5cc7d9750050d8",
  "shipping-4x6 tspl-24 options": "77218c29ac0789d9",
  "shipping-4x6 zpl-8 defaults": "816b5ea98da57b68",
  "shipping-4x6 zpl-8 options": "479e320f0260e109",
  "shipping-4x6 zpl-12 defaults": "2dda4bdcbeab1e86",
  "shipping-4x6 zpl-12 options": "ecf5f2e446c08a0b",
  "shipping-4x6 zpl-24 defaults": "ddc5a9471aef6220",
  "shipping-4x6 zpl-24 options": "27483b25e182a84a",
  "amazon-fba-4x6 tspl-8 defaults": "d5e609124043007d",
  "amazon-fba-4x6 tspl-8 options": "c549ac24129c0c2c",
  "amazon-fba-4x6 tspl-12 defaults": "165de8de190b3114",
  "amazon-fba-4x6 tspl-12 options": "1a3e554a80a3a688",
  "amazon-fba-4x6 tspl-24 defaults": "f91ab7a5740e68a2",
  "amazon-fba-4x6 tspl-24 options": "2342cc2352d25a07",
  "amazon-fba-4x6 zpl-8 defaults": "cbcb9e5a6993b13d",
  "amazon-fba-4x6 zpl-8 options": "b4b9a131fb944759",
  "amazon-fba-4x6 zpl-12 defaults": "d421aba2ceada73b",
  "amazon-fba-4x6 zpl-12 options": "fea97ee7ca89e70e",
  "amazon-fba-4x6 zpl-24 defaults": "65777cac6dbdc525",
  "amazon-fba-4x6 zpl-24 options": "95f80e1874148721",
  "food-expiry-58x40 tspl-8 defaults": "b8da67194abd9a9a",
  "food-expiry-58x40 tspl-8 options": "c809d021cc93e865",
  "food-expiry-58x40 tspl-12 defaults": "9edbca9c0b9c478e",
  "food-expiry-58x40 tspl-12 options": "b79f2efc75e40037",
  "food-expiry-58x40 tspl-24 defaults": "c29de1911a7dc489",
  "food-expiry-58x40 tspl-24 options": "3036f79131d8017f",
  "food-expiry-58x40 zpl-8 defaults": "dae4a27da66556f0",
  "food-expiry-58x40 zpl-8 options": "02fd8cac06fc88c3",
  "food-expiry-58x40 zpl-12 defaults": "9975a4bc4193ad6a",
  "food-expiry-58x40 zpl-12 options": "48c7967a4febdbc8",
  "food-expiry-58x40 zpl-24 defaults": "f149f6e4008ab6f0",
  "food-expiry-58x40 zpl-24 options": "2b49dd32d62ea44a",
  "medical-specimen-50x30 tspl-8 defaults": "b39fdda5d53c7878",
  "medical-specimen-50x30 tspl-8 options": "5ca11c3a5b2adf26",
  "medical-specimen-50x30 tspl-12 defaults": "b442e619018859e1",
  "medical-specimen-50x30 tspl-12 options": "247ea6f24d84ca6a",
  "medical-specimen-50x30 tspl-24 defaults": "28b2e423671c22cb",
  "medical-specimen-50x30 tspl-24 options": "590feb55af627b2f",
  "medical-specimen-50x30 zpl-8 defaults": "ab948d24740e7841",
  "medical-specimen-50x30 zpl-8 options": "2bb8eed344461ab3",
  "medical-specimen-50x30 zpl-12 defaults": "56c50bf265cba19d",
  "medical-specimen-50x30 zpl-12 options": "93bf153e4ebf4109",
  "medical-specimen-50x30 zpl-24 defaults": "f4af08a9f3d4b687",
  "medical-specimen-50x30 zpl-24 options": "f1328852dd79154d",
  "inventory-asset-80x50 tspl-8 defaults": "6e7134f7a253843d",
  "inventory-asset-80x50 tspl-8 options": "f5f8db4a91318051",
  "inventory-asset-80x50 tspl-12 defaults": "548490050580912e",
  "inventory-asset-80x50 tspl-12 options": "99bd4f71433c1392",
  "inventory-asset-80x50 tspl-24 defaults": "339ed19a894cf994",
  "inventory-asset-80x50 tspl-24 options": "a8d69606a8ce4fbd",
  "inventory-asset-80x50 zpl-8 defaults": "7f60283b4cd04964",
  "inventory-asset-80x50 zpl-8 options": "6947687a80a3f53f",
  "inventory-asset-80x50 zpl-12 defaults": "80badc8c2a02e7b5",
  "inventory-asset-80x50 zpl-12 options": "910f7ae86661a5f4",
  "inventory-asset-80x50 zpl-24 defaults": "644be93d5c2f296b",
  "inventory-asset-80x50 zpl-24 options": "f460f25feb1a5f60",
  "warehouse-bin-70x30 tspl-8 defaults": "5fe7d099fd24c45c",
  "warehouse-bin-70x30 tspl-8 options": "e39bc446a1579221",
  "warehouse-bin-70x30 tspl-12 defaults": "3f9237724b20f326",
  "warehouse-bin-70x30 tspl-12 options": "93393e6ad317aa79",
  "warehouse-bin-70x30 tspl-24 defaults": "1543d3b84445ae10",
  "warehouse-bin-70x30 tspl-24 options": "4771c2618fb355c9",
  "warehouse-bin-70x30 zpl-8 defaults": "d7eb83facb2b143d",
  "warehouse-bin-70x30 zpl-8 options": "139df45e46257d43",
  "warehouse-bin-70x30 zpl-12 defaults": "144ff9181fb2edf7",
  "warehouse-bin-70x30 zpl-12 options": "0d999ad9b4d3dfb4",
  "warehouse-bin-70x30 zpl-24 defaults": "70e9189c0d264c8c",
  "warehouse-bin-70x30 zpl-24 options": "fe95ca15191716e3",
  "visitor-badge-80x50 tspl-8 defaults": "f37d6fe6e5bc98f3",
  "visitor-badge-80x50 tspl-8 options": "49262f27564111df",
  "visitor-badge-80x50 tspl-12 defaults": "a63ecb44afb6c65e",
  "visitor-badge-80x50 tspl-12 options": "16f7bd284c87fb45",
  "visitor-badge-80x50 tspl-24 defaults": "48dee200b59cea69",
  "visitor-badge-80x50 tspl-24 options": "ea5bacb6dac0978c",
  "visitor-badge-80x50 zpl-8 defaults": "4bdf6fea143a0705",
  "visitor-badge-80x50 zpl-8 options": "fe37622418160366",
  "visitor-badge-80x50 zpl-12 defaults": "b66d192acbfc06ed",
  "visitor-badge-80x50 zpl-12 options": "3fb878e2537cf5ee",
  "visitor-badge-80x50 zpl-24 defaults": "3c215128a0ac7a05",
  "visitor-badge-80x50 zpl-24 options": "17a48de37b5a7ddd",
  "rma-return-75x50 tspl-8 defaults": "eafd6c900f43c100",
  "rma-return-75x50 tspl-8 options": "8fa3fa5537350f5c",
  "rma-return-75x50 tspl-12 defaults": "45dfc6e76e49d4bb",
  "rma-return-75x50 tspl-12 options": "a79564e994436d04",
  "rma-return-75x50 tspl-24 defaults": "20e4277a7a4ec787",
  "rma-return-75x50 tspl-24 options": "72ca6a48f0f88eed",
  "rma-return-75x50 zpl-8 defaults": "c74bc59e997617e8",
  "rma-return-75x50 zpl-8 options": "47bf51dc01f8f985",
  "rma-return-75x50 zpl-12 defaults": "5ef1ccbe1406a3ae",
  "rma-return-75x50 zpl-12 options": "7fec06afda03b15b",
  "rma-return-75x50 zpl-24 defaults": "5f9041d0aa3038a0",
  "rma-return-75x50 zpl-24 options": "e3a103116eafd942",
  "fragile-warning-80x50 tspl-8 defaults": "1b63a96c3f31f13f",
  "fragile-warning-80x50 tspl-8 options": "492924045d6f28a3",
  "fragile-warning-80x50 tspl-12 defaults": "4566b0f5fe6070d1",
  "fragile-warning-80x50 tspl-12 options": "969f807377245260",
  "fragile-warning-80x50 tspl-24 defaults": "1fd566f6e618a633",
  "fragile-warning-80x50 tspl-24 options": "f5aa1d52b7698d21",
  "fragile-warning-80x50 zpl-8 defaults": "4fbaba4b35db432f",
  "fragile-warning-80x50 zpl-8 options": "428a2b7177da5225",
  "fragile-warning-80x50 zpl-12 defaults": "a835af9bcd44acf8",
  "fragile-warning-80x50 zpl-12 options": "87b78b59c79c6598",
  "fragile-warning-80x50 zpl-24 defaults": "a1d94a0c3340940a",
  "fragile-warning-80x50 zpl-24 options": "350d6e3dff980559",
  "feed tspl-8": "2c8dadeb49d045e6",
  "feed tspl-12": "2c8dadeb49d045e6",
  "feed tspl-24": "2c8dadeb49d045e6",
  "feed zpl-8": "f7e0a125feb3f87e",
  "feed zpl-12": "f7e0a125feb3f87e",
  "feed zpl-24": "f7e0a125feb3f87e",
};

const printerName = (p) => `${p.language}-${p.dotsPerMm}`;
const digest = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);

describe("the bytes every printer receives", () => {
  let printer;
  let templates;
  const seen = {};

  before(async () => {
    printer = await startCapturePrinter();
    templates = await loadCatalogue();
  });
  after(async () => {
    await printer?.close();
    if (process.env.TARVIK_RECORD_JOBS) console.log(JSON.stringify(seen, null, 2));
  });

  async function printed(command, args) {
    const before = printedJobs(printer).length;
    const target = { type: "tcp", ip: "127.0.0.1", port: printer.port };
    await run(tarvikPrint, ["invoke", command, JSON.stringify({ target, ...args })]);
    const deadline = Date.now() + 20000;
    while (printedJobs(printer).length <= before) {
      if (Date.now() > deadline) throw new Error(`${command} sent nothing`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return printedJobs(printer)[before];
  }

  function check(key, job) {
    seen[key] = digest(job);
    if (process.env.TARVIK_RECORD_JOBS) return;
    assert.equal(seen[key], EXPECTED[key], `${key} changed`);
  }

  test("each template, with and without print options, at TSPL and ZPL 203, 300 and 600 dpi", async () => {
    assert.equal(templates.length, 12);
    for (const template of templates) {
      for (const p of PRINTERS) {
        for (const { name, options } of OPTIONS) {
          const document = { size: template.size, elements: template.elements };
          const job = await printed("print_document", { document, printer: p, ...(options ? { options } : {}) });
          check(`${template.id} ${printerName(p)} ${name}`, job);
        }
      }
    }
  });

  // The test label carries the time it was printed, so only the feed is held here.
  test("the gap feed at each printer", async () => {
    for (const p of PRINTERS) {
      check(`feed ${printerName(p)}`, await printed("feed_label", { printer: p }));
    }
  });
});
