// What a printer can encode in a barcode, read as the host reads it: the element's
// barcodeType names the symbology as the compiler maps it, and content the printer
// cannot encode makes it skip the BARCODE line, so the label prints without it.

import { parsePlaceholders } from "./placeholders";

export type Symbology = "code128" | "code39" | "ean13" | "ean8" | "upca" | "itf" | "codabar";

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
};

export const SYMBOLOGY_NAMES: Readonly<Record<Symbology, string>> = {
  code128: "Code 128",
  code39: "Code 39",
  ean13: "EAN-13",
  ean8: "EAN-8",
  upca: "UPC-A",
  itf: "ITF",
  codabar: "Codabar",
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

const RULES: Readonly<Record<Symbology, Rule>> = {
  code128: { accepts: () => true, reason: "" },
  code39: { accepts: (s) => /^[\x20-\x7E]*$/.test(s), reason: "takes only plain ASCII characters" },
  ean13: { accepts: digits(12, 13), reason: "needs 12 or 13 digits" },
  ean8: { accepts: digits(7, 8), reason: "needs 7 or 8 digits" },
  upca: { accepts: digits(11, 12), reason: "needs 11 or 12 digits" },
  itf: { accepts: (s) => /^([0-9]{2})+$/.test(s), reason: "needs an even number of digits" },
  codabar: {
    accepts: (s) => /^(?:[A-Da-d][0-9$:\/.+-]*[A-Da-d]|[0-9$:\/.+-]*)$/.test(s),
    reason: "takes only digits and - $ : / . + between optional A, B, C or D start and stop letters",
  },
};

/** Why the printer cannot encode this content in this symbology, or null when it can. */
export function contentProblem(symbology: Symbology, content: string): string | null {
  if (content === "") return "has no content";
  const rule = RULES[symbology];
  return rule.accepts(content) ? null : rule.reason;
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
 * The barcodes of a label the printer would skip, in element order. Contents with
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
    const symbology = symbologyOf(r.barcodeType);
    const reason = contentProblem(symbology, content);
    if (reason === null) continue;
    const name = SYMBOLOGY_NAMES[symbology];
    problems.push({
      id: typeof r.id === "string" ? r.id : "",
      index,
      number,
      name,
      reason,
      message: barcodeMessage(number, name, reason),
    });
  }
  return problems;
}
