// A text in the printer's fonts as the compiler prints it: which font and multiplier a
// fontSize picks (the cells in dots, the same at every resolution), where its lines part,
// and which lines the printer cannot print itself and get as a picture.

export interface PrinterFont {
  /** One character's cell width in dots, the font's width times its multiplier. */
  width: number;
  /** Cell height in dots, the font's height times its multiplier. */
  cell: number;
  /** The compiler's line step in dots. */
  step: number;
}

// Size 4 is font 3 doubled, size 5 font 4 doubled.
const BY_NUMBER: Readonly<Record<number, PrinterFont>> = {
  1: { width: 8, cell: 12, step: 16 },
  2: { width: 12, cell: 20, step: 24 },
  3: { width: 16, cell: 24, step: 30 },
  4: { width: 32, cell: 48, step: 76 },
  5: { width: 48, cell: 64, step: 104 },
};
const OTHER_NUMBER = BY_NUMBER[3];
const NOT_A_NUMBER = BY_NUMBER[2];

/** The printer font a fontSize picks, read as the compiler reads it (an absent size is "2"). */
export function printerFont(fontSize: unknown): PrinterFont {
  if (fontSize === undefined) return BY_NUMBER[2];
  const text = typeof fontSize === "string" ? fontSize : typeof fontSize === "number" ? String(fontSize) : "";
  if (!/^\+?[0-9]+$/.test(text)) return NOT_A_NUMBER;
  const n = Number(text.replace("+", ""));
  if (n > 4294967295) return NOT_A_NUMBER;
  return Object.hasOwn(BY_NUMBER, n) ? BY_NUMBER[n] : OTHER_NUMBER;
}

/** The compiler's lines: split at "\n" (a "\r" before it goes with it); no empty line after a final "\n". */
export function printedLines(content: string): string[] {
  if (content === "") return [];
  const lines = content.split("\n").map((line, i, all) => (i < all.length - 1 && line.endsWith("\r") ? line.slice(0, -1) : line));
  if (content.endsWith("\n")) lines.pop();
  return lines;
}

/** A line the host draws as a picture rather than with the printer's font. */
export const isGraphicLine = (line: string) => /[^\u0000-\u007f]/.test(line);
