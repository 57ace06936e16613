import { describe, expect, it } from "vitest";
import { type PrintJobRecord, historySeed } from "../../stores/jobHistoryStore";
import { filterHistory, firstWord, historyCounts, sizeText } from "./historyFilter";

function job(id: string, status: "success" | "failed", title: string, printerName: string): PrintJobRecord {
  return { id, title, status, printerName, timestamp: "2026-09-16T12:00:00.000Z", printerType: "spooler", copies: 1, size: { width: 58, height: 40 }, elementsCount: 0 };
}

const jobs = [
  job("1", "failed", "Shelf Tag", "Zebra-USB001"),
  job("2", "success", "Price", "Office usb Laser"),
  job("3", "success", "Asset", "Network Printer (10.0.0.5:9100)"),
  job("4", "failed", "Carton", "Bluetooth Thermal"),
];

describe("historyCounts", () => {
  it.each([
    ["the two seed entries", historySeed(), { total: 2, successful: 2, failed: 0 }],
    ["a mixed list", jobs, { total: 4, successful: 2, failed: 2 }],
    ["nothing", [], { total: 0, successful: 0, failed: 0 }],
  ])("%s", (_name, list, counts) => {
    expect(historyCounts(list)).toEqual(counts);
  });
});

describe("filterHistory", () => {
  it.each([
    ["all", "all", "", ["1", "2", "3", "4"]],
    ["successes", "success", "", ["2", "3"]],
    ["failures", "failed", "", ["1", "4"]],
    ["printer name in any case", "all", "usb", ["1", "2"]],
    ["title", "all", "PRICE", ["2"]],
    ["search within a status", "failed", "usb", ["1"]],
    ["blank search filters nothing", "all", "   ", ["1", "2", "3", "4"]],
    // Not trimmed: the text is matched as typed.
    ["spaces as typed", "all", " usb", ["2"]],
    ["no match", "all", "nothing like it", []],
  ] as const)("%s", (_name, filter, search, ids) => {
    expect(filterHistory(jobs, filter, search).map((j) => j.id)).toEqual(ids);
  });
});

describe("row texts", () => {
  it.each([
    [{ width: 58, height: 40, name: "58×40mm" }, "58×40mm"],
    [{ width: 101.6, height: 152.4 }, "101.6×152.4mm"],
    [{ width: 70, height: 30, name: "" }, "70×30mm"],
  ])("size %j reads %s", (size, text) => {
    expect(sizeText(size)).toBe(text);
  });

  it.each([
    ["Network Printer (10.0.0.5:9100)", "Network"],
    ["Zebra_Label", "Zebra_Label"],
  ])("printer %s reads %s on the stat card", (name, text) => {
    expect(firstWord(name)).toBe(text);
  });
});
