import { round1 } from "../units";

export type DesignerKeyAction =
  | { kind: "undo" }
  | { kind: "redo" }
  | { kind: "duplicate" }
  | { kind: "remove" }
  | { kind: "move"; dx: number; dy: number }
  | { kind: "save" }
  | { kind: "print" }
  | { kind: "import" }
  | { kind: "copy" }
  | { kind: "cut" }
  | { kind: "paste" };

export interface KeyLike {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

const ARROW_STEP_MM = 0.5;
const SHIFT_ARROW_STEP_MM = 2;

const ARROWS: Record<string, [number, number]> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

/** What a key press on the designer does, or null when the key is not the designer's. */
export function designerKeyAction(e: KeyLike, hasSelection: boolean): DesignerKeyAction | null {
  const command = e.ctrlKey || e.metaKey;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (command && key === "z") return e.shiftKey ? { kind: "redo" } : { kind: "undo" };
  if (command && key === "y") return { kind: "redo" };
  if (command && key === "s") return { kind: "save" };
  if (command && key === "p") return { kind: "print" };
  if (command && key === "o") return { kind: "import" };
  if (command && key === "v") return { kind: "paste" };
  if (!hasSelection) return null;
  if (command && key === "d") return { kind: "duplicate" };
  if (command && key === "c") return { kind: "copy" };
  if (command && key === "x") return { kind: "cut" };
  if (key === "Delete" || key === "Backspace") return { kind: "remove" };
  const arrow = ARROWS[key];
  if (arrow) {
    const step = e.shiftKey ? SHIFT_ARROW_STEP_MM : ARROW_STEP_MM;
    return { kind: "move", dx: arrow[0] * step, dy: arrow[1] * step };
  }
  return null;
}

/** The position after an arrow step: to 0.1 mm, never below 0 (the store snaps afterwards). */
export function arrowStep(at: { x: number; y: number }, dx: number, dy: number): { x: number; y: number } {
  return { x: Math.max(0, round1(at.x + dx)), y: Math.max(0, round1(at.y + dy)) };
}

const NOT_TEXT_INPUTS = new Set(["checkbox", "radio", "button", "submit", "reset", "range", "color", "file", "image"]);

/** Whether the focus is in a field that keeps these keys for itself. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  const tag = target.tagName;
  if (tag === "TEXTAREA" || tag === "SELECT") return true;
  if (tag === "INPUT") return !NOT_TEXT_INPUTS.has((target as HTMLInputElement).type);
  return false;
}
