export type DesignerKeyAction =
  | { kind: "undo" }
  | { kind: "redo" }
  | { kind: "duplicate" }
  | { kind: "remove" }
  | { kind: "move"; dx: number; dy: number; large: boolean }
  | { kind: "selectAll" }
  | { kind: "clearSelection" }
  | { kind: "fit" }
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

// Off the grid an arrow moves by 0.1 mm, with Shift by 1 mm; on it by one grid step, with Shift ten.
const FINE_STEP_MM = 0.1;
const FINE_SHIFT_STEP_MM = 1;
const GRID_SHIFT_STEPS = 10;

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
  if (command && key === "a") return { kind: "selectAll" };
  if (command && key === "0") return { kind: "fit" };
  if (!hasSelection) return null;
  if (key === "Escape") return { kind: "clearSelection" };
  if (command && key === "d") return { kind: "duplicate" };
  if (command && key === "c") return { kind: "copy" };
  if (command && key === "x") return { kind: "cut" };
  if (key === "Delete" || key === "Backspace") return { kind: "remove" };
  const arrow = ARROWS[key];
  if (arrow) return { kind: "move", dx: arrow[0], dy: arrow[1], large: e.shiftKey };
  return null;
}

/** How far one arrow press moves, in mm. */
export function arrowDistance(snapToGrid: boolean, gridSize: number, large: boolean): number {
  if (snapToGrid) return large ? gridSize * GRID_SHIFT_STEPS : gridSize;
  return large ? FINE_SHIFT_STEP_MM : FINE_STEP_MM;
}

/**
 * An arrow step for the whole selection, which moves together: never taking an element
 * below 0 (the selection stops at the edge), and never further left or up once one is past it.
 */
export function clampedStep(at: readonly { x: unknown; y: unknown }[], dx: number, dy: number): { dx: number; dy: number } {
  const least = (key: "x" | "y") => Math.min(...at.map((e) => (typeof e[key] === "number" && Number.isFinite(e[key]) ? (e[key] as number) : 0)));
  const clamp = (d: number, min: number) => (d < 0 ? Math.max(d, Math.min(0, -min)) || 0 : d);
  return at.length === 0 ? { dx, dy } : { dx: clamp(dx, least("x")), dy: clamp(dy, least("y")) };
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
