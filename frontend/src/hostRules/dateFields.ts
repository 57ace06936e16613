// Fields that fill themselves from the clock, read as the host reads them:
// "{{date}}", "{{date:FORMAT}}", "{{date+3d:FORMAT}}" / "{{date-1m}}" (units d,
// w, m, y; months and years clamp to the month's end), "{{time}}",
// "{{time:FORMAT}}". Tokens YYYY YY MM M DD D MMM HH H mm ss; anything else literal.

export interface DateField {
  kind: "date" | "time";
  offset: number;
  unit: "d" | "w" | "m" | "y";
  format: string;
}

const FIELD = /^(date|time)(?:([+-])(\d+)([dwmy]))?(?::([\s\S]*))?$/;
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

export function parseDateField(name: string): DateField | null {
  const m = FIELD.exec(name);
  if (!m) return null;
  const kind = m[1] as "date" | "time";
  if (kind === "time" && m[2]) return null;
  const n = m[3] ? Number(m[3]) : 0;
  if (n > 3660000) return null;
  return {
    kind,
    offset: m[2] === "-" ? -n : n,
    unit: (m[4] ?? "d") as DateField["unit"],
    format: m[5] ?? (kind === "date" ? "YYYY-MM-DD" : "HH:mm"),
  };
}

const daysIn = (y: number, m: number) => new Date(Date.UTC(y, m + 1, 0)).getUTCDate();

/** `now` moved by the offset; months and years keep the day, clamped to the month's end. */
export function shifted(now: Date, offset: number, unit: DateField["unit"]): Date {
  const t = new Date(now.getTime());
  if (offset === 0) return t;
  if (unit === "d" || unit === "w") {
    t.setDate(t.getDate() + offset * (unit === "w" ? 7 : 1));
    return t;
  }
  const months = t.getFullYear() * 12 + t.getMonth() + offset * (unit === "y" ? 12 : 1);
  const year = Math.floor(months / 12);
  const month = months - year * 12;
  const day = Math.min(t.getDate(), daysIn(year, month));
  t.setFullYear(year, month, day);
  return t;
}

const pad = (n: number, w = 2) => String(n).padStart(w, "0");

export function formatTime(t: Date, format: string): string {
  const tokens: [string, () => string][] = [
    ["YYYY", () => pad(t.getFullYear(), 4)],
    ["MMM", () => MONTHS[t.getMonth()]],
    ["YY", () => pad(((t.getFullYear() % 100) + 100) % 100)],
    ["MM", () => pad(t.getMonth() + 1)],
    ["DD", () => pad(t.getDate())],
    ["HH", () => pad(t.getHours())],
    ["mm", () => pad(t.getMinutes())],
    ["ss", () => pad(t.getSeconds())],
    ["M", () => String(t.getMonth() + 1)],
    ["D", () => String(t.getDate())],
    ["H", () => String(t.getHours())],
  ];
  let out = "";
  let i = 0;
  outer: while (i < format.length) {
    for (const [token, value] of tokens) {
      if (format.startsWith(token, i)) {
        out += value();
        i += token.length;
        continue outer;
      }
    }
    out += format[i];
    i += 1;
  }
  return out;
}

export const dateFieldText = (field: DateField, now: Date) => formatTime(shifted(now, field.offset, field.unit), field.format);
