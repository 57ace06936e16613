import { describe, expect, test } from "vitest";
import { checkPrinterAddress } from "./printerAddress";

describe("checkPrinterAddress", () => {
  test.each([
    ["192.168.1.100", "192.168.1.100"],
    ["  10.0.0.9 ", "10.0.0.9"],
    ["[::1]", "[::1]"],
    ["[fe80::1%2]", "[fe80::1%2]"],
    ["fd00::8", "[fd00::8]"],
    ["printer.local", "printer.local"],
    ["zebra-dock-3.example.lan", "zebra-dock-3.example.lan"],
    ["localhost", "localhost"],
    ["LABEL_PRN01", "LABEL_PRN01"],
    ["3com.example", "3com.example"],
  ])("%j is taken as %j", (text, address) => {
    expect(checkPrinterAddress(text)).toEqual({ ok: true, address });
  });

  test.each(["999.1.1.1", "256.0.0.1", "10.0.0", "1.2.3.4.5", "printer..local", "-printer.local", "my printer", "http://printer", "[printer.local]", "[::1", "a".repeat(64) + ".lan"])(
    "%j is refused in words",
    (text) => {
      expect(checkPrinterAddress(text)).toEqual({ ok: false, error: `${text} is not an IP address or a host name` });
    },
  );
});
