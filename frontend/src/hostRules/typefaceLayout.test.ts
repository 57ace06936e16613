import { describe, expect, it } from "vitest";
import { alignOf, emPxForPoints, layoutTypefaceText, wrapLine } from "./typefaceLayout";

// Every character 10 px wide, "i" 4 px: wide enough to tell a break by width from one by count.
const measure = (text: string) => Array.from(text).reduce((w, c) => w + (c === "i" ? 4 : 10), 0);
const metrics = { ascent: 12, descent: 4 };

describe("wrapLine", () => {
  it.each([
    ["no width: one line, however long", "alpha beta gamma", 0, ["alpha beta gamma"]],
    ["fits exactly", "ab cd", 50, ["ab cd"]],
    ["breaks at the last space that fits; the space is dropped", "ab cd ef", 50, ["ab cd", "ef"]],
    ["narrow letters let more in", "ii ii ii ii", 50, ["ii ii ii", "ii"]],
    ["one word per line", "abc def ghi", 40, ["abc", "def", "ghi"]],
    ["a word wider than the width breaks between characters", "abcdefgh", 30, ["abc", "def", "gh"]],
    ["a long word after a short one starts its own line first", "ab cdefgh", 30, ["ab", "cde", "fgh"]],
    ["a character wider than the width still takes a line of its own", "abc", 5, ["a", "b", "c"]],
    ["spaces at a break are dropped, both sides", "abc    def", 40, ["abc", "def"]],
    ["inner runs of spaces that fit are kept", "a  b", 50, ["a  b"]],
    ["characters outside the basic plane stay whole", "😀😀😀", 20, ["😀😀", "😀"]],
    ["empty line", "", 30, [""]],
  ])("%s", (_what, line, width, want) => {
    expect(wrapLine(line, width, measure)).toEqual(want);
  });
});

describe("layoutTypefaceText", () => {
  it.each([
    ["left", "left", [0, 0]],
    ["center", "center", [(60 - 30) / 2, (60 - 50) / 2]],
    ["right", "right", [60 - 30, 60 - 50]],
  ] as const)("aligns each line within the width: %s", (_what, align, xs) => {
    const layout = layoutTypefaceText("abc\nabcde", 60, align, metrics, measure);
    expect(layout.lines.map((l) => l.x)).toEqual(xs);
  });

  it.each(["center", "right"] as const)("a line wider than the box starts at its left edge: %s", (align) => {
    const layout = layoutTypefaceText("abc\nii", 25, align, metrics, measure);
    expect(layout.lines.map((l) => [l.text, l.x])).toEqual([
      ["ab", 5 / (align === "center" ? 2 : 1)],
      ["c", (25 - 10) / (align === "center" ? 2 : 1)],
      ["ii", (25 - 8) / (align === "center" ? 2 : 1)],
    ]);
    expect(layoutTypefaceText("abcdef", 5, align, metrics, measure).lines.map((l) => l.x)).toEqual([0, 0, 0, 0, 0, 0]);
  });

  it("control characters print nothing; a lone \r is no line break", () => {
    expect(layoutTypefaceText("a\tb\rc\u0007\r\nd\u007f", 0, "left", metrics, measure).lines.map((l) => l.text)).toEqual(["abc", "d"]);
  });

  it("without a width every line starts at the left, whatever the alignment", () => {
    const layout = layoutTypefaceText("abc\nabcde", 0, "right", metrics, measure);
    expect(layout.lines.map((l) => l.x)).toEqual([0, 0]);
    expect(layout.width).toBe(50);
  });

  it("puts the first baseline one ascent down and the next ones a line height apart, wrapped lines included", () => {
    const layout = layoutTypefaceText("ab cd ef\r\nxy", 50, "left", metrics, measure);
    expect(layout.lines.map((l) => [l.text, l.baseline])).toEqual([
      ["ab cd", 12],
      ["ef", 28],
      ["xy", 44],
    ]);
    expect(layout.lineHeight).toBe(16);
    expect(layout.height).toBe(48);
  });

  it("keeps empty lines between lines and drops the one after a final line break", () => {
    expect(layoutTypefaceText("a\n\nb\n", 0, "left", metrics, measure).lines.map((l) => l.text)).toEqual(["a", "", "b"]);
    expect(layoutTypefaceText("", 0, "left", metrics, measure).lines).toEqual([]);
  });

  it("centres a wrapped line by its own width, without the dropped space", () => {
    const [first, second] = layoutTypefaceText("abcd ef", 50, "center", metrics, measure).lines;
    expect([first.text, first.x]).toEqual(["abcd", 5]);
    expect([second.text, second.x]).toEqual(["ef", 15]);
  });
});

describe("sizes and values", () => {
  it.each([
    [10, 4, (10 * 25.4 * 4) / 72],
    [72, 1, 25.4],
    [7.5, 8, (7.5 * 25.4 * 8) / 72],
  ])("%s pt at %s px/mm", (pt, p, want) => {
    expect(emPxForPoints(pt, p)).toBeCloseTo(want, 9);
  });

  it.each([
    ["left", "left"],
    ["center", "center"],
    ["right", "right"],
    ["centre", "left"],
    [undefined, "left"],
    [1, "left"],
  ])("align %s reads as %s", (v, want) => {
    expect(alignOf(v)).toBe(want);
  });
});
