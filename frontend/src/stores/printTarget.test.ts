import { describe, expect, it } from "vitest";
import { device } from "../test/fakeHost";
import { buildPrintTarget } from "./printTarget";

describe("buildPrintTarget", () => {
  it.each([
    ["spooler by printer name", device({ id: "s", name: "Shown", printerName: "Queue" }), "whole-name", { type: "spooler", printerName: "Queue" }],
    ["spooler without printer name", device({ id: "s", name: "Shown", printerName: "" }), "whole-name", { type: "spooler", printerName: "Shown" }],
    ["tcp by ip and port", device({ id: "t", deviceType: "tcp", ip: "10.0.0.5", port: 9200 }), "whole-name", { type: "tcp", ip: "10.0.0.5", port: 9200 }],
    ["tcp by port name, port 0", device({ id: "t", deviceType: "tcp", portName: "10.0.0.6", port: 0 }), "whole-name", { type: "tcp", ip: "10.0.0.6", port: 9100 }],
    ["tcp with nothing", device({ id: "t", deviceType: "tcp" }), "first-word", { type: "tcp", ip: "192.168.1.100", port: 9100 }],
    ["serial by port name", device({ id: "c", deviceType: "serial", name: "BT Printer", portName: "/dev/rfcomm0" }), "first-word", { type: "serial", portName: "/dev/rfcomm0", baudRate: 19200 }],
    ["serial first-word rule", device({ id: "c", deviceType: "serial", name: "COM5 Label Printer" }), "first-word", { type: "serial", portName: "COM5", baudRate: 19200 }],
    ["serial whole-name rule", device({ id: "c", deviceType: "serial", name: "COM5 Label Printer" }), "whole-name", { type: "serial", portName: "COM5 Label Printer", baudRate: 19200 }],
    ["unknown type is serial", device({ id: "c", deviceType: "bluetooth", name: "/dev/ttyS1" }), "whole-name", { type: "serial", portName: "/dev/ttyS1", baudRate: 19200 }],
  ] as const)("%s", (_name, d, rule, expected) => {
    expect(buildPrintTarget(d, rule, 19200)).toEqual(expected);
  });
});
