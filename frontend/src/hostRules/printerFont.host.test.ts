// The canvas draws a text in the printer's fonts from its own table of cells and line steps
// until the host's dots come, and turns over the box of a white-on-black text by the same
// table. The job the host prints for the same texts (`print_document` to a loopback
// printer) must put each line, each picture of a line and each turned-over box there.
import { describe, expect, it } from "vitest";
import { reversedBoxMm } from "./reversedBox";
import { hostBuilt, jobCommands, printedJob } from "../test/host";
import { isGraphicLine, printedLines, printerFont } from "./printerFont";

const FONT_SIZES: (string | undefined)[] = ["1", "2", "3", "4", "5", "0", "9", "4294967295", "+2", "05", "2.5", "-1", "", "4294967296", "x", undefined];

const labelOf = (elements: unknown[]) => ({ size: { name: "t", width: 100, height: 150 }, elements });

// At (1 mm, 1 mm): the host's dots (8, 8).
const text = (content: string, fontSize: string | undefined, more: Record<string, unknown> = {}) => ({
  id: "t",
  type: "text",
  x: 1,
  y: 1,
  content,
  ...(fontSize === undefined ? {} : { fontSize }),
  ...more,
});

/** What the job prints of a text: each TEXT line's place and text, each BITMAP's place and size. */
function printedMarks(job: string): string[] {
  return jobCommands(job).flatMap((c) => {
    const t = /^TEXT (\d+),(\d+),"[^"]*",0,\d+,\d+,"(.*)"$/.exec(c);
    if (t) return [`text ${t[1]},${t[2]} ${t[3]}`];
    const b = /^BITMAP (\d+),(\d+),(\d+),(\d+),/.exec(`${c},`);
    if (b) return [`picture ${b[1]},${b[2]} ${String(Number(b[3]) * 8)}x${b[4]}`];
    const r = /^REVERSE (\d+),(\d+),(\d+),(\d+)$/.exec(c);
    if (r) return [`reverse ${r[1]},${r[2]} ${r[3]}x${r[4]}`];
    return [];
  });
}

describe.skipIf(!hostBuilt)("the printer fonts are laid out as the host lays them out", () => {
  // A printed line, a picture of two characters, an empty line, a line ended by "\r\n", a last "\n".
  const CONTENT = "AB\nÜé\n\nC\r\nD\n";

  it.each(FONT_SIZES.map((f) => [f]))("fontSize %j", async (fontSize) => {
    const answer = await printedJob("print_document", { document: labelOf([text(CONTENT, fontSize)]) });
    if (!answer.ok) throw new Error(answer.error);
    const font = printerFont(fontSize);
    const ours = printedLines(CONTENT).flatMap((line, i) => {
      const y = 8 + i * font.step;
      if (isGraphicLine(line)) return [`picture 8,${String(y)} ${String([...line].length * font.width)}x${String(font.cell)}`];
      return [`text 8,${String(y)} ${line}`];
    });
    expect(printedMarks(answer.value)).toEqual(ours);
  });

  it.each<[string, string | undefined, number, number]>([
    // content, fontSize, box width and height in mm
    ["AB\nC\nD", "3", 10, 5],
    ["ABCDEFGHIJ", "1", 5, 3],
    ["A\n", "2", 0, 0],
    ["\n", "4", 1, 1],
    ["Wide\r\nline two is longer", "5", 2, 2],
    ["Tall", "7", 20, 1],
    ["Tall", "+3", 20, 1],
    ["Tall", "x", 20, 1],
    ["Box", undefined, 30, 12.5],
  ])("%j in fontSize %j, a %f x %f mm box, white on black", async (content, fontSize, width, height) => {
    const answer = await printedJob("print_document", { document: labelOf([text(content, fontSize, { width, height, reverse: true })]) });
    if (!answer.ok) throw new Error(answer.error);
    const { w, h } = reversedBoxMm({ content, fontSize, width, height });
    const reversed = printedMarks(answer.value).filter((m) => m.startsWith("reverse"));
    expect(reversed).toEqual([`reverse 8,8 ${String(w * 8)}x${String(h * 8)}`]);
  });

  // Known to part: the host counts a line's width in UTF-8 bytes, the canvas in characters.
  it.fails("a line beyond ASCII, white on black, until the copy follows the host", async () => {
    const content = "Grüße";
    const answer = await printedJob("print_document", { document: labelOf([text(content, "2", { width: 1, height: 1, reverse: true })]) });
    if (!answer.ok) throw new Error(answer.error);
    const { w, h } = reversedBoxMm({ content, fontSize: "2", width: 1, height: 1 });
    expect(printedMarks(answer.value).filter((m) => m.startsWith("reverse"))).toEqual([`reverse 8,8 ${String(w * 8)}x${String(h * 8)}`]);
  });
});
