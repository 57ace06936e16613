import { describe, expect, test } from "vitest";
import { arrowDistance, clampedStep, designerKeyAction, isTypingTarget } from "./designerKeys";

const key = (k: string, mods: Partial<{ ctrl: boolean; meta: boolean; shift: boolean }> = {}) => ({
  key: k,
  ctrlKey: mods.ctrl ?? false,
  metaKey: mods.meta ?? false,
  shiftKey: mods.shift ?? false,
});

describe("designer keys", () => {
  test.each([
    { name: "Ctrl+Z", e: key("z", { ctrl: true }), sel: false, action: { kind: "undo" } },
    { name: "Meta+Z", e: key("z", { meta: true }), sel: false, action: { kind: "undo" } },
    { name: "Ctrl+Shift+Z", e: key("Z", { ctrl: true, shift: true }), sel: false, action: { kind: "redo" } },
    { name: "Meta+Shift+Z", e: key("Z", { meta: true, shift: true }), sel: false, action: { kind: "redo" } },
    { name: "Ctrl+Y", e: key("y", { ctrl: true }), sel: false, action: { kind: "redo" } },
    { name: "Ctrl+D", e: key("d", { ctrl: true }), sel: true, action: { kind: "duplicate" } },
    { name: "Ctrl+D without selection", e: key("d", { ctrl: true }), sel: false, action: null },
    { name: "Delete", e: key("Delete"), sel: true, action: { kind: "remove" } },
    { name: "Backspace", e: key("Backspace"), sel: true, action: { kind: "remove" } },
    { name: "Delete without selection", e: key("Delete"), sel: false, action: null },
    { name: "ArrowRight", e: key("ArrowRight"), sel: true, action: { kind: "move", dx: 1, dy: 0, large: false } },
    { name: "ArrowLeft", e: key("ArrowLeft"), sel: true, action: { kind: "move", dx: -1, dy: 0, large: false } },
    { name: "ArrowUp", e: key("ArrowUp"), sel: true, action: { kind: "move", dx: 0, dy: -1, large: false } },
    { name: "Shift+ArrowDown", e: key("ArrowDown", { shift: true }), sel: true, action: { kind: "move", dx: 0, dy: 1, large: true } },
    { name: "Ctrl+ArrowRight", e: key("ArrowRight", { ctrl: true }), sel: true, action: { kind: "move", dx: 1, dy: 0, large: false } },
    { name: "Ctrl+A", e: key("a", { ctrl: true }), sel: false, action: { kind: "selectAll" } },
    { name: "Ctrl+0", e: key("0", { ctrl: true }), sel: false, action: { kind: "fit" } },
    { name: "Escape clears", e: key("Escape"), sel: true, action: { kind: "clearSelection" } },
    { name: "Escape without selection", e: key("Escape"), sel: false, action: null },
    { name: "arrow without selection", e: key("ArrowRight"), sel: false, action: null },
    { name: "Z alone", e: key("z"), sel: true, action: null },
    { name: "Ctrl+S", e: key("s", { ctrl: true }), sel: false, action: { kind: "save" } },
    { name: "Meta+P", e: key("p", { meta: true }), sel: false, action: { kind: "print" } },
    { name: "Ctrl+O", e: key("O", { ctrl: true }), sel: false, action: { kind: "import" } },
    { name: "Ctrl+C", e: key("c", { ctrl: true }), sel: true, action: { kind: "copy" } },
    { name: "Ctrl+C without selection", e: key("c", { ctrl: true }), sel: false, action: null },
    { name: "Ctrl+X", e: key("x", { ctrl: true }), sel: true, action: { kind: "cut" } },
    { name: "Ctrl+X without selection", e: key("x", { ctrl: true }), sel: false, action: null },
    { name: "Ctrl+V without selection", e: key("v", { ctrl: true }), sel: false, action: { kind: "paste" } },
    { name: "S alone", e: key("s"), sel: true, action: null },
    { name: "C alone", e: key("c"), sel: true, action: null },
  ])("$name", ({ e, sel, action }) => {
    expect(designerKeyAction(e, sel)).toEqual(action);
  });
});

describe("arrow steps", () => {
  test.each([
    { snap: true, grid: 2, large: false, mm: 2 },
    { snap: true, grid: 2, large: true, mm: 20 },
    { snap: false, grid: 2, large: false, mm: 0.1 },
    { snap: false, grid: 2, large: true, mm: 1 },
  ])("snap $snap, Shift $large: $mm mm", ({ snap, grid, large, mm }) => {
    expect(arrowDistance(snap, grid, large)).toBe(mm);
  });
});

describe("arrow steps of a selection", () => {
  test.each([
    { at: [{ x: 4, y: 4 }], dx: -2, dy: 0, to: { dx: -2, dy: 0 } },
    { at: [{ x: 0.3, y: 4 }], dx: -2, dy: 0, to: { dx: -0.3, dy: 0 } },
    { at: [{ x: 6, y: 4 }, { x: 1, y: 9 }], dx: -2, dy: -2, to: { dx: -1, dy: -2 } },
    { at: [{ x: 0, y: 0 }], dx: 0, dy: -0.1, to: { dx: 0, dy: 0 } },
    { at: [{ x: -3, y: 4 }], dx: -1, dy: 0, to: { dx: 0, dy: 0 } },
    { at: [{ x: -3, y: 4 }], dx: 1, dy: 0, to: { dx: 1, dy: 0 } },
  ])("$at by ($dx, $dy)", ({ at, dx, dy, to }) => {
    expect(clampedStep(at, dx, dy)).toEqual(to);
  });
});

describe("typing targets", () => {
  test.each([
    { html: '<input type="text">', typing: true },
    { html: '<input type="number">', typing: true },
    { html: "<input>", typing: true },
    { html: "<textarea></textarea>", typing: true },
    { html: "<select><option>a</option></select>", typing: true },
    { html: '<div contenteditable="true"></div>', typing: true },
    { html: '<input type="checkbox">', typing: false },
    { html: "<button>b</button>", typing: false },
    { html: "<div></div>", typing: false },
  ])("$html", ({ html, typing }) => {
    const host = document.createElement("div");
    host.innerHTML = html;
    document.body.append(host);
    const el = host.firstElementChild as HTMLElement;
    // jsdom does not compute isContentEditable
    if (el.getAttribute("contenteditable") === "true") Object.defineProperty(el, "isContentEditable", { value: true });
    expect(isTypingTarget(el)).toBe(typing);
    host.remove();
  });
  test("no target", () => expect(isTypingTarget(null)).toBe(false));
});
