// Values asked at print time, remembered per label (its size's name and the
// names it asks for), and the numbering of labels printed without data.

import type { SerialNumbering } from "../../../hostRules/placeholders";

export interface Numbering {
  on: boolean;
  serial: SerialNumbering;
  count: number;
}

export const NEW_NUMBERING: Numbering = { on: false, serial: { start: 1, step: 1, width: 0 }, count: 10 };

const key = (labelKey: string) => `tarvik_print_prompt_values:${labelKey}`;

export function promptLabelKey(sizeName: string, prompts: string[]): string {
  return `${sizeName}|${prompts.join("|")}`;
}

export function rememberedValues(labelKey: string): Record<string, string> {
  try {
    const raw = localStorage.getItem(key(labelKey));
    const parsed: unknown = raw ? JSON.parse(raw) : {};
    if (typeof parsed !== "object" || parsed === null) return {};
    return Object.fromEntries(Object.entries(parsed).filter((e): e is [string, string] => typeof e[1] === "string"));
  } catch {
    return {};
  }
}

export function rememberValues(labelKey: string, values: Record<string, string>): void {
  try {
    localStorage.setItem(key(labelKey), JSON.stringify(values));
  } catch {
    // A full or absent storage only loses the suggestion for next time.
  }
}
