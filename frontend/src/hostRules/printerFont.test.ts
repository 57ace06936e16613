import { describe, expect, test } from "vitest";
import { printedLines } from "./printerFont";

describe("printedLines (the compiler's split)", () => {
  test.each([
    { content: "", lines: [] },
    { content: "A", lines: ["A"] },
    { content: "A\nB", lines: ["A", "B"] },
    { content: "A\r\nB", lines: ["A", "B"] },
    { content: "A\n", lines: ["A"] },
    { content: "A\r\n", lines: ["A"] },
    { content: "A\n\nB", lines: ["A", "", "B"] },
    { content: "\n", lines: [""] },
    { content: "A\rB", lines: ["A\rB"] },
    { content: "A\r", lines: ["A\r"] },
  ])("$content", ({ content, lines }) => {
    expect(printedLines(content)).toEqual(lines);
  });
});
