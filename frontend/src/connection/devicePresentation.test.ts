import { describe, expect, it } from "vitest";
import { device } from "../test/fakeHost";
import {
  baudRateChoices,
  baudRateOptionText,
  connectedTypeBadgeText,
  connectionCountText,
  deviceGroups,
  otherPrintersToggleText,
  typeBadgeText,
} from "./devicePresentation";

describe("device groups", () => {
  const label = device({ id: "label", isLikelyPrinter: true });
  const pdf = device({ id: "pdf", isLikelyPrinter: false, category: "system" });
  const systemButLikely = device({ id: "sys-likely", isLikelyPrinter: true, category: "system" });
  const port = device({ id: "port", deviceType: "serial", isLikelyPrinter: false, category: "other" });
  const label2 = device({ id: "label2", deviceType: "serial", isLikelyPrinter: true });

  it.each([
    ["mixed, order kept", [pdf, label, port, systemButLikely, label2], ["label", "label2"], ["pdf", "port", "sys-likely"]],
    ["empty", [], [], []],
  ])("%s", (_name, list, labelIds, otherIds) => {
    const groups = deviceGroups(list);
    expect(groups.label.map((d) => d.id)).toEqual(labelIds);
    expect(groups.other.map((d) => d.id)).toEqual(otherIds);
  });
});

describe("device texts", () => {
  it.each([
    [0, "0 connections detected"],
    [1, "1 connection detected"],
    [2, "2 connections detected"],
  ])("count %i", (n, text) => expect(connectionCountText(n)).toBe(text));

  it.each([
    [3, false, "Show 3 other system printer(s) (PDF, OneNote, etc.)"],
    [3, true, "Hide other system printers"],
  ])("toggle %i expanded=%s", (n, expanded, text) => expect(otherPrintersToggleText(n, expanded)).toBe(text));

  it.each([
    ["spooler", "USB Driver", "Direct Driver"],
    ["tcp", "TCP Socket", "TCP Socket"],
    ["serial", "Bluetooth SPP", "Bluetooth (19200 baud)"],
    ["anything", "Bluetooth SPP", "Bluetooth (19200 baud)"],
  ])("type %s", (type, dialogBadge, pageBadge) => {
    expect(typeBadgeText(type)).toBe(dialogBadge);
    expect(connectedTypeBadgeText(type, 19200)).toBe(pageBadge);
  });

  it("marks the first baud rate as the default", () => {
    expect([9600, 19200, 115200].map(baudRateOptionText)).toEqual(["9600 baud (Default)", "19200 baud", "115200 baud"]);
  });
});

describe("baud rate choices", () => {
  it.each([
    [9600, [9600, 19200, 38400, 57600, 115200]],
    [57600, [9600, 19200, 38400, 57600, 115200]],
    [4800, [4800, 9600, 19200, 38400, 57600, 115200]],
    [250000, [9600, 19200, 38400, 57600, 115200, 250000]],
  ])("rate in force %s is offered", (current, want) => expect(baudRateChoices(current)).toEqual(want));
});
