export const BAUD_CHOICES: readonly { rate: number; text: string }[] = [
  { rate: 9600, text: "9600 baud (Standard)" },
  { rate: 19200, text: "19200 baud" },
  { rate: 38400, text: "38400 baud" },
  { rate: 115200, text: "115200 baud (High Speed)" },
];

/**
 * The selector's options. A rate in force that has no option of its own (57600 picked in the
 * connection dialog, or an odd stored value) is listed too, so the selector never shows a rate
 * other than the one jobs are sent at.
 */
export function baudSelectOptions(current: number): { rate: number; text: string }[] {
  if (BAUD_CHOICES.some((c) => c.rate === current)) return [...BAUD_CHOICES];
  return [...BAUD_CHOICES, { rate: current, text: `${current} baud` }].sort((a, b) => a.rate - b.rate);
}

/** The chosen option's rate; 9600 when it cannot be read. */
export function parseBaudChoice(value: string): number {
  const rate = Number.parseInt(value, 10);
  return Number.isFinite(rate) && rate > 0 ? rate : 9600;
}

/** The slider's value; 10 when it cannot be read. */
export function parseDensity(value: string): number {
  const density = Number.parseInt(value, 10);
  return Number.isFinite(density) ? density : 10;
}
