// A network printer's address is checked on the page before anything is stored, and again
// by the host before it connects. For one table of texts, what the page takes the host must
// take as the page sends it, and what the page refuses the host must refuse in the same
// words. The host only ever probes loopback here: names under ".invalid" it answers without
// asking a name server, and every address the page takes is a loopback one.
import { describe, expect, it } from "vitest";
import { hostBuilt, invokeHost } from "../test/host";
import { checkPrinterAddress } from "./printerAddress";

const ADDRESSES = [
  "127.0.0.1",
  " 127.0.0.1 ",
  "127.255.255.254",
  "127.0.0.01",
  "[::1]",
  "::1",
  "::ffff:127.0.0.1",
  "printer-1.invalid",
  "label_printer.invalid",
  "shop.printers.invalid.",
  "INVALID",
  "256.1.1.1",
  "127.0.0",
  "127.0.0.1.5",
  "127.0.0.1234",
  "12345",
  "bad name",
  "-printer.invalid",
  "printer-.invalid",
  "a..invalid",
  `${"x".repeat(64)}.invalid`,
  "printer/1.invalid",
  "[::1",
  "[]",
  "::1%x",
  "[::1]:9100",
  "127.0.0.1:9100",
  "",
];

describe.skipIf(!hostBuilt)("a printer's address is checked as the host checks it", () => {
  it.each(ADDRESSES.map((a) => [a]))("%j", async (text) => {
    const checked = checkPrinterAddress(text);
    const ip = checked.ok ? checked.address : text.trim();
    const probed = await invokeHost<{ reachable: boolean }>("probe_printer_connection", { target: { type: "tcp", ip, port: 1 } });
    if (checked.ok) {
      expect(probed.ok).toBe(true);
      expect(probed.ok && probed.value.reachable).toBe(false);
    } else {
      expect(probed).toEqual({ ok: false, error: checked.error });
    }
  });
});
