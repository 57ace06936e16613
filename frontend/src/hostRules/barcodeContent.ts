// What a printer can encode in a barcode, read as the host reads it: the element's
// barcodeType names the symbology as the compiler maps it, and content the printer
// cannot encode makes it skip the BARCODE line, so the label prints without it.
// Content whose symbol would carry another number than the one typed (a wrong check
// digit, a wrong GS1 string) is an error: the host refuses to print it.

import { gs1CheckDigit, gs1Problem } from "./gs1";
import { parsePlaceholders } from "./placeholders";

export type Symbology =
  | "code128"
  | "code39"
  | "ean13"
  | "ean8"
  | "upca"
  | "itf"
  | "codabar"
  | "itf14"
  | "gs1-128"
  | "datamatrix"
  | "gs1-datamatrix"
  | "pdf417"
  | "aztec"
  | "maxicode";

const BY_TYPE: Readonly<Record<string, Symbology>> = {
  CODE128: "code128",
  "128": "code128",
  CODE39: "code39",
  "39": "code39",
  EAN13: "ean13",
  EAN8: "ean8",
  "UPC-A": "upca",
  UPCA: "upca",
  ITF: "itf",
  ITF25: "itf",
  CODABAR: "codabar",
  ITF14: "itf14",
  "GS1-128": "gs1-128",
  DATAMATRIX: "datamatrix",
  "GS1-DATAMATRIX": "gs1-datamatrix",
  PDF417: "pdf417",
  AZTEC: "aztec",
  MAXICODE: "maxicode",
};

export const SYMBOLOGY_NAMES: Readonly<Record<Symbology, string>> = {
  code128: "Code 128",
  code39: "Code 39",
  ean13: "EAN-13",
  ean8: "EAN-8",
  upca: "UPC-A",
  itf: "Interleaved 2 of 5",
  codabar: "Codabar",
  itf14: "ITF-14",
  "gs1-128": "GS1-128",
  datamatrix: "Data Matrix",
  "gs1-datamatrix": "GS1 Data Matrix",
  pdf417: "PDF417",
  aztec: "Aztec",
  maxicode: "MaxiCode",
};

/** The symbology a barcodeType prints as; anything unknown prints as Code 128. */
export function symbologyOf(barcodeType: unknown): Symbology {
  const key = typeof barcodeType === "string" ? barcodeType.toUpperCase() : "";
  return Object.hasOwn(BY_TYPE, key) ? BY_TYPE[key] : "code128";
}

interface Rule {
  accepts: (content: string) => boolean;
  reason: string;
}

const digits = (min: number, max: number) => (s: string) => new RegExp(`^[0-9]{${min},${max}}$`).test(s);

const anything: Rule = { accepts: () => true, reason: "" };

const RULES: Readonly<Record<Symbology, Rule>> = {
  code128: anything,
  code39: { accepts: (s) => /^[\x20-\x7E]*$/.test(s), reason: "takes only plain ASCII characters" },
  ean13: { accepts: digits(12, 13), reason: "needs 12 or 13 digits" },
  ean8: { accepts: digits(7, 8), reason: "needs 7 or 8 digits" },
  upca: { accepts: digits(11, 12), reason: "needs 11 or 12 digits" },
  itf: { accepts: (s) => /^([0-9]{2})+$/.test(s), reason: "needs an even number of digits" },
  codabar: {
    accepts: (s) => /^(?:[A-Da-d][0-9$:\/.+-]*[A-Da-d]|[0-9$:\/.+-]*)$/.test(s),
    reason: "takes only digits and - $ : / . + between optional A, B, C or D start and stop letters",
  },
  itf14: { accepts: digits(13, 14), reason: "needs 13 or 14 digits" },
  "gs1-128": anything,
  datamatrix: anything,
  "gs1-datamatrix": anything,
  pdf417: anything,
  aztec: anything,
  maxicode: anything,
};

/** Characters of a Code 128 content that it cannot carry: beyond ISO 8859-1 they scan as other characters. */
export function beyondLatin1(content: string): string[] {
  const found: string[] = [];
  for (const c of content) {
    if ((c.codePointAt(0) ?? 0) > 0xff && !found.includes(c)) found.push(c);
  }
  return found;
}

export function code128Reason(characters: readonly string[]): string {
  const list = characters.map((c) => `"${c}"`).join(", ");
  return `cannot carry ${list}: it would scan as other characters`;
}

const CHECK_DIGIT_LENGTH: Partial<Record<Symbology, number>> = { ean13: 13, ean8: 8, upca: 12, itf14: 14 };

/**
 * Why the symbol would carry another number than the one typed, or null: a wrong check
 * digit ("EAN-13 check digit should be 1, not 2: 4006381333931"), a wrong GS1 string
 * ("(01) check digit should be 3, not 4"). The host refuses such a label with the same text.
 */
export function contentError(symbology: Symbology, content: string): string | null {
  if (symbology === "gs1-128" || symbology === "gs1-datamatrix") return gs1Problem(content);
  const full = CHECK_DIGIT_LENGTH[symbology];
  if (full === undefined || content.length !== full || !/^[0-9]+$/.test(content)) return null;
  const expected = gs1CheckDigit(content.slice(0, -1));
  const given = content.slice(-1);
  if (given === expected) return null;
  return `${SYMBOLOGY_NAMES[symbology]} check digit should be ${expected}, not ${given}: ${content.slice(0, -1)}${expected}`;
}

/** Why the printer cannot encode this content in this symbology, or null when it can. */
export function contentProblem(symbology: Symbology, content: string): string | null {
  if (content === "") return "has no content";
  const rule = RULES[symbology];
  return rule.accepts(content) ? null : rule.reason;
}

/** One line per fault of a barcode's content: its error first, else what the printer would skip or garble. */
export function problemOf(symbology: Symbology, content: string, number: number): Omit<BarcodeProblem, "id" | "index" | "number"> | null {
  const name = SYMBOLOGY_NAMES[symbology];
  const error = content === "" ? null : contentError(symbology, content);
  if (error !== null) return { name, reason: error, severity: "error", message: `Barcode ${String(number)} (${name}): ${error}` };
  const reason = contentProblem(symbology, content);
  if (reason !== null) return { name, reason, severity: "warning", message: barcodeMessage(number, name, reason) };
  if (symbology === "code128") {
    const characters = beyondLatin1(content);
    if (characters.length > 0) {
      const why = code128Reason(characters);
      return { name, reason: why, severity: "warning", message: `Barcode ${String(number)} (${name}) ${why}` };
    }
  }
  return null;
}

export interface BarcodeProblem {
  /** The element's id. */
  id: string;
  /** The element's place in the list, from 0. */
  index: number;
  /** 1-based position among the label's barcodes, in element order. */
  number: number;
  /** Display name of the symbology, "EAN-13". */
  name: string;
  reason: string;
  /** An error stops the print; a warning does not. */
  severity: "error" | "warning";
  /** "Barcode 3 (EAN-13) needs 12 or 13 digits; the printer will skip it" */
  message: string;
}

export function barcodeMessage(number: number, name: string, reason: string): string {
  return `Barcode ${String(number)} (${name}) ${reason}; the printer will skip it`;
}

export function contentText(v: unknown): string {
  if (typeof v === "string") return v;
  if (typeof v === "number") return String(v);
  return "";
}

/** Content the printer gets filled in from a run's data, not as it stands. */
export const holdsPlaceholders = (content: string) => parsePlaceholders(content).some((s) => s.kind !== "text");

/**
 * The barcodes of a label that are wrong or that the printer would skip, in element order. Contents with
 * placeholders are left alone unless `filled` says they were already filled in: the
 * placeholder text itself is not what prints in a run.
 */
export function barcodeProblems(elements: readonly unknown[], filled = false): BarcodeProblem[] {
  const problems: BarcodeProblem[] = [];
  let number = 0;
  for (const [index, el] of elements.entries()) {
    if (typeof el !== "object" || el === null) continue;
    const r = el as Record<string, unknown>;
    if (r.type !== "barcode") continue;
    number += 1;
    const content = contentText(r.content);
    if (!filled && holdsPlaceholders(content)) continue;
    const problem = problemOf(symbologyOf(r.barcodeType), content, number);
    if (problem === null) continue;
    problems.push({ id: typeof r.id === "string" ? r.id : "", index, number, ...problem });
  }
  return problems;
}

/** MaxiCode prints at its one size, 1.11 × 1.054 inches, whatever its frame. */
export const MAXICODE_SIZE_MM = { width: 28.2, height: 26.8 } as const;

export const MAXICODE_SIZE_TEXT = "MaxiCode prints at its fixed size of about 28 × 27 mm, not at the frame's";

/** Whether a MaxiCode's frame differs from the size it prints at by more than half a millimetre. */
export function maxicodeFrameDiffers(width: unknown, height: unknown): boolean {
  const w = typeof width === "number" ? width : Number(width);
  const h = typeof height === "number" ? height : Number(height);
  return !(Math.abs(w - MAXICODE_SIZE_MM.width) <= 0.5 && Math.abs(h - MAXICODE_SIZE_MM.height) <= 0.5);
}
