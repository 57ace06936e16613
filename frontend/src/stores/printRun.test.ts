import { describe, expect, it } from "vitest";
import type { PrintProgress } from "../bridge/types";
import type { PrintBatch } from "./jobHistoryStore";
import { groupDigits, labelsSentIn, progressFraction, progressText, remainingBatch, timeLeftText } from "./printRun";

const progress = (p: Partial<PrintProgress>): PrintProgress => ({
  jobId: "run",
  started: true,
  labelsSent: 340,
  labelsTotal: 1000,
  bytesSent: 374_000,
  bytesTotal: 1_100_000,
  bytesPerSecond: 2000,
  secondsLeft: 363,
  cancelling: false,
  ...p,
});

describe("progress texts", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [1000, "1 000"],
    [660, "660"],
    [10000, "10 000"],
    [1_100_000, "1 100 000"],
  ])("%i is written %j", (n, text) => expect(groupDigits(n)).toBe(text));

  it.each([
    [0, "less than a minute left"],
    [59, "less than a minute left"],
    [60, "about 1 min left"],
    [363, "about 6 min left"],
    [3599, "about 1 h left"],
    [4800, "about 1 h 20 min left"],
  ])("%i s left reads %j", (seconds, text) => expect(timeLeftText(seconds)).toBe(text));

  it.each([
    ["a run of labels", progress({}), "Printing 340 of 1 000 labels · about 6 min left", 0.34],
    ["before the pace is known", progress({ secondsLeft: null }), "Printing 340 of 1 000 labels", 0.34],
    ["a single job, in bytes", progress({ labelsSent: null, labelsTotal: null, secondsLeft: 30 }), "Printing 374 000 of 1 100 000 bytes · less than a minute left", 0.34],
    ["a cancel on its way", progress({ cancelling: true }), "Printing 340 of 1 000 labels · cancelling…", 0.34],
    ["waiting for an earlier print to the printer", progress({ started: false }), "Waiting for the printer…", 0],
    ["no answer yet", null, "Waiting for the printer…", 0],
  ])("%s", (_name, p, text, fraction) => {
    expect(progressText(p)).toBe(text);
    expect(progressFraction(p)).toBeCloseTo(fraction);
  });

  it.each([
    ["Printing cancelled after 340 of 1 000 labels.", { sent: 340, total: 1000 }],
    ["Failed to send data: connection timed out. Printing stopped after 1 200 of 10 000 labels. The printer reports: out of paper.", { sent: 1200, total: 10000 }],
    ["Printing cancelled after 4 096 of 1 100 000 bytes.", null],
    ["Failed to connect to printer at 10.0.0.5:9100: Connection refused", null],
  ])("the labels sent in %j", (text, expected) => expect(labelsSentIn(text)).toEqual(expected));
});

describe("remainingBatch: what a stopped run left out", () => {
  const rows = (n: number, qty?: (i: number) => string) =>
    Array.from({ length: n }, (_, i) => ({ Location: `R-${String(i)}`, ...(qty ? { Qty: qty(i) } : {}) }));
  const batch = (over: Partial<PrintBatch>): PrintBatch => ({ rows: rows(1000), serial: { start: 41, step: 1, width: 5 }, quantityColumn: null, ...over });

  it("a numbered run without data: the count left, numbers going on; none between two labels' copies", () => {
    const numbered = batch({ rows: [], count: 200, serial: { start: 1001, step: 2, width: 6 }, options: { copies: 2 } });
    const rest = remainingBatch(numbered, 140);
    expect(rest).toEqual({ batch: { ...numbered, count: 130, serial: { start: 1141, step: 2, width: 6 } }, labels: 260 });
    expect(remainingBatch(numbered, 141)).toBeNull();
    expect(remainingBatch(numbered, 400)).toBeNull();
  });

  it("the rows after the last one sent, serial numbers going on from there", () => {
    const rest = remainingBatch(batch({}), 340);
    expect(rest?.labels).toBe(660);
    expect(rest?.batch.rows).toEqual(rows(1000).slice(340));
    expect(rest?.batch.serial).toEqual({ start: 381, step: 1, width: 5 });
  });

  it.each([
    ["copies count for every row", batch({ options: { copies: 2 }, serial: { start: 10, step: 5, width: 0 } }), 680, { rows: 340, labels: 1320, start: 1710 }],
    ["quantities count per row (blank: the copies)", batch({ rows: rows(4, (i) => ["2", "", "3", "1"][i]), quantityColumn: "Qty" }), 3, { rows: 2, labels: 4, start: 43 }],
  ])("%s", (_name, b, sent, expected) => {
    const rest = remainingBatch(b, sent);
    expect(rest?.batch.rows).toHaveLength(b.rows.length - expected.rows);
    expect(rest?.labels).toBe(expected.labels);
    expect(rest?.batch.serial.start).toBe(expected.start);
  });

  it.each([
    ["everything went out", 1000],
    ["a count inside a row's copies", 341],
  ])("nothing to offer when %s", (_name, sent) => {
    expect(remainingBatch(batch({ options: { copies: sent === 341 ? 2 : 1 } }), sent)).toBeNull();
  });
});
