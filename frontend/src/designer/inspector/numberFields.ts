// How the inspector's number fields read what is typed and show what is stored.

export interface NumberRule {
  /** stored when the field is empty, reads 0, or holds no finite number */
  fallback: number;
  /** store only the integer part of what is typed */
  whole?: boolean;
  /** show the stored value with one decimal */
  oneDecimal?: boolean;
}

/** The typed number, or null when the text holds no finite number (empty, "-", "1e400"). */
export function typedNumber(text: string): number | null {
  if (text.trim() === "") return null;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/**
 * The value a field stores for its text: the number typed (its integer part for
 * whole fields), unclamped; the fallback when that is missing or 0.
 */
export function readNumberField(text: string, rule: NumberRule): number {
  const n = typedNumber(text);
  if (n === null) return rule.fallback;
  const v = rule.whole ? Math.trunc(n) : n;
  return v === 0 ? rule.fallback : v;
}

/** What a field shows for a stored value; a stored value that is no number shows as empty. */
export function formatNumberField(stored: unknown, rule: NumberRule): string {
  if (typeof stored !== "number" || !Number.isFinite(stored)) return "";
  return rule.oneDecimal ? stored.toFixed(1) : String(stored);
}

/**
 * Whether a field being edited keeps the text typed instead of showing the
 * stored value. It keeps it while the text is still on its way to a number
 * ("", "-", "1.") or was stored as typed, snapping aside (typing 13 into X must
 * not turn into 14 after the 1), and only as long as nothing else has changed
 * the stored value since (an undo, a drag). A fallback or a whole-number cut
 * shows the stored value at once.
 */
export function keepsDraft(draft: string, rule: NumberRule, storedAtWrite: unknown, storedNow: unknown): boolean {
  if (!Object.is(storedAtWrite, storedNow)) return false;
  const n = typedNumber(draft);
  return n === null || readNumberField(draft, rule) === n;
}
