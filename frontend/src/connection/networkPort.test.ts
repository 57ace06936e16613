import { describe, expect, it } from "vitest";
import { parsePortText } from "./networkPort";

describe("parsePortText", () => {
  it.each([
    ["9100", 9100],
    ["9101abc", 9101],
    [" 9102", 9102],
    ["abc", 9100],
    ["0", 9100],
    ["", 9100],
    ["-5", 9100],
    ["515.7", 515],
  ])("%j connects on %i", (text, port) => {
    expect(parsePortText(text)).toBe(port);
  });
});
