// GS1 element strings as typed, "(01)09501101530003(17)270101(10)AB-123", checked the
// way the host checks them before it prints: the same rules, the same words.

type Chars = "digits" | "cset82";
type DateKind = "none" | "yymmdd" | "yymmd0" | "yymmddhh" | "yymmddhhmm";

interface Part {
  chars: Chars;
  min: number;
  max: number;
  checkDigit?: boolean;
  date?: DateKind;
}

const n = (length: number): Part => ({ chars: "digits", min: length, max: length });
const nUpTo = (max: number, min = 1): Part => ({ chars: "digits", min, max });
const xUpTo = (max: number, min = 1): Part => ({ chars: "cset82", min, max });
const nCheck = (length: number): Part => ({ chars: "digits", min: length, max: length, checkDigit: true });
const date = (kind: DateKind, length: number): Part => ({ chars: "digits", min: length, max: length, date: kind });

const isDigits = (s: string) => /^[0-9]*$/.test(s);

function ruleOf(ai: string): Part[] | null {
  if (!isDigits(ai)) return null;
  if (ai.length === 2) {
    const v = Number(ai);
    if (v === 0) return [nCheck(18)];
    if (v === 1 || v === 2) return [nCheck(14)];
    if (v === 10 || v === 21 || v === 22) return [xUpTo(20)];
    if ([11, 12, 13, 15, 16, 17].includes(v)) return [date("yymmd0", 6)];
    if (v === 20) return [n(2)];
    if (v === 30 || v === 37) return [nUpTo(8)];
    if (v === 90) return [xUpTo(30)];
    if (v >= 91 && v <= 99) return [xUpTo(90)];
    return null;
  }
  if (ai.length === 3) {
    if (["240", "241", "250", "251", "400", "401", "403"].includes(ai)) return [xUpTo(30)];
    if (ai === "253") return [nCheck(13), xUpTo(17, 0)];
    if (ai === "254" || ai === "420") return [xUpTo(20)];
    if (ai === "402") return [nCheck(17)];
    if (ai >= "410" && ai <= "417") return [nCheck(13)];
    if (ai === "421") return [n(3), xUpTo(9)];
    if (ai === "422") return [n(3)];
    return null;
  }
  if (ai.length !== 4) return null;
  const head = Number(ai.slice(0, 3));
  const decimals = Number(ai[3]);
  const measure =
    (head >= 310 && head <= 316) ||
    (head >= 320 && head <= 329) ||
    (head >= 330 && head <= 337) ||
    (head >= 340 && head <= 349) ||
    (head >= 350 && head <= 357) ||
    (head >= 360 && head <= 369);
  if (measure) return decimals <= 5 ? [n(6)] : null;
  if (head === 390 || head === 392) return [nUpTo(15)];
  if (head === 391 || head === 393) return [n(3), nUpTo(15)];
  if (head === 394) return decimals <= 3 ? [n(4)] : null;
  if (head === 395) return decimals <= 5 ? [n(6)] : null;
  if (ai === "7003") return [date("yymmddhhmm", 10)];
  if (ai === "8003") return [n(1), nCheck(13), xUpTo(16, 0)];
  if (ai === "8004") return [xUpTo(30)];
  if (ai === "8005") return [n(6)];
  if (ai === "8008") return [date("yymmddhh", 8), nUpTo(4, 0)];
  if (ai === "8020") return [xUpTo(25)];
  return null;
}

const PREDEFINED = new Set(["00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"]);

const inCset82 = (c: string) => /^[A-Za-z0-9!"%&'()*+,\-./:;<=>?_]$/.test(c);

/** The GS1 mod-10 check digit of `digits` (weights 3, 1, 3, ... from the right). */
export function gs1CheckDigit(digits: string): string {
  let sum = 0;
  let weight = 3;
  for (let i = digits.length - 1; i >= 0; i--) {
    sum += Number(digits[i]) * weight;
    weight = 4 - weight;
  }
  return String((10 - (sum % 10)) % 10);
}

function describePart(p: Part): string {
  const unit = p.chars === "digits" ? "digits" : "characters";
  if (p.min === p.max) return `${String(p.max)} ${p.max === 1 ? "digit" : unit}`;
  if (p.min === 0) return `up to ${String(p.max)} ${unit}`;
  return `${String(p.min)} to ${String(p.max)} ${unit}`;
}

function describeRule(rule: Part[]): string {
  return rule.map((p, i) => (i === 0 ? "" : i + 1 === rule.length ? " and " : ", ") + describePart(p)).join("");
}

const two = (s: string, at: number) => Number(s.slice(at, at + 2));

function validDate(d: string, kind: DateKind): boolean {
  const mm = two(d, 2);
  const dd = two(d, 4);
  if (mm < 1 || mm > 12) return false;
  const days = [31, two(d, 0) % 4 === 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][mm - 1];
  if (dd > days || (dd === 0 && kind !== "yymmd0")) return false;
  if ((kind === "yymmddhh" || kind === "yymmddhhmm") && two(d, 6) > 23) return false;
  if (kind === "yymmddhhmm" && two(d, 8) > 59) return false;
  return true;
}

function dateForm(kind: DateKind): string {
  if (kind === "yymmddhh") return "a date and hour (YYMMDDhh)";
  if (kind === "yymmddhhmm") return "a date and time (YYMMDDhhmm)";
  return "a date (YYMMDD)";
}

function fieldProblem(ai: string, data: string, rule: Part[]): string | null {
  if (data === "") return `(${ai}) has no data`;
  let rest = data;
  for (const [i, part] of rule.entries()) {
    const last = i + 1 === rule.length;
    let piece: string;
    if (part.min === part.max && !last) {
      if (rest.length < part.max) return `(${ai}) needs ${describeRule(rule)}`;
      piece = rest.slice(0, part.max);
    } else {
      piece = rest;
    }
    rest = rest.slice(piece.length);
    for (const c of piece) {
      const allowed = part.chars === "digits" ? /^[0-9]$/.test(c) : inCset82(c);
      if (!allowed) {
        if (part.chars === "digits" && inCset82(c))
          return `(${ai}) takes ${rule.length === 1 ? "digits only" : describeRule(rule)}, not "${c}"`;
        return `(${ai}) cannot hold "${c}"`;
      }
    }
    const length = piece.length;
    if (length < part.min || length > part.max) {
      if (rule.length === 1) {
        return part.min === part.max
          ? `(${ai}) needs ${describePart(part)}, not ${String(length)}`
          : `(${ai}) takes ${describePart(part)}, not ${String(length)}`;
      }
      return `(${ai}) needs ${describeRule(rule)}`;
    }
    if (part.checkDigit) {
      const expected = gs1CheckDigit(piece.slice(0, -1));
      const given = piece.slice(-1);
      if (given !== expected) return `(${ai}) check digit should be ${expected}, not ${given}`;
    }
    if (part.date && part.date !== "none" && !validDate(piece, part.date))
      return `(${ai}) ${piece} is not ${dateForm(part.date)}`;
  }
  return null;
}

export interface Gs1Field {
  ai: string;
  data: string;
  /** A separator (FNC1) ends it when another field follows. */
  needsSeparator: boolean;
}

/** The fields of an element string, or the first fault in words. */
export function readGs1(text: string): { fields: Gs1Field[] } | { error: string } {
  if (text === "") return { error: "GS1 content is empty: start with an Application Identifier such as (01)" };
  if (!text.startsWith("(")) return { error: "GS1 content starts with an Application Identifier in parentheses, such as (01)" };
  const fields: Gs1Field[] = [];
  let at = 0;
  while (at < text.length) {
    const close = text.indexOf(")", at);
    if (close < 0) return { error: `"${text.slice(at)}" has no closing parenthesis` };
    const ai = text.slice(at + 1, close);
    if (ai.length < 2 || ai.length > 4 || !isDigits(ai))
      return { error: `(${ai}) is not an Application Identifier: they are 2 to 4 digits` };
    const rule = ruleOf(ai);
    if (!rule) return { error: `(${ai}) is not an Application Identifier the studio knows` };
    let next = text.indexOf("(", close + 1);
    if (next < 0) next = text.length;
    const data = text.slice(close + 1, next);
    const problem = fieldProblem(ai, data, rule);
    if (problem !== null) return { error: problem };
    fields.push({ ai, data, needsSeparator: !PREDEFINED.has(ai.slice(0, 2)) });
    at = next;
  }
  return { fields };
}

/** The first fault of a GS1 element string, or null when it is right. */
export function gs1Problem(text: string): string | null {
  const read = readGs1(text);
  return "error" in read ? read.error : null;
}
