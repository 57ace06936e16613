import { describe, expect, it } from "vitest";
import { greetingFor } from "./greeting";

describe("greetingFor", () => {
  it.each([
    [0, "Good morning"],
    [11, "Good morning"],
    [12, "Good afternoon"],
    [17, "Good afternoon"],
    [18, "Good evening"],
    [23, "Good evening"],
  ])("at hour %i reads %s", (hour, text) => {
    expect(greetingFor(hour)).toBe(text);
  });

  it.each([
    ["11:59", new Date(2026, 8, 16, 11, 59), "Good morning"],
    ["12:00", new Date(2026, 8, 16, 12, 0), "Good afternoon"],
    ["18:00", new Date(2026, 8, 16, 18, 0), "Good evening"],
  ])("at %s local time reads the right greeting", (_time, at, text) => {
    expect(greetingFor(at.getHours())).toBe(text);
  });
});
