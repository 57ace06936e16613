import type { LabelElement } from "../../labels/types";
import { DUPLICATE_OFFSET_MM, type NewElement, useDesignerStore } from "../designerStore";

// Elements on the system clipboard: JSON text, readable in a text editor, that
// another label or another studio session pastes back.

export const CLIPBOARD_KIND = "tarvik-print/elements";

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const isElement = (v: unknown): v is LabelElement => isObject(v) && typeof v.type === "string";

/** The clipboard text for `elements`: {"kind": ..., "elements": [...]}, two-space indentation. */
export function elementsClipboardText(elements: LabelElement[]): string {
  return JSON.stringify({ kind: CLIPBOARD_KIND, elements }, null, 2);
}

/**
 * The elements in pasted text: our own clipboard form, a label file (its elements), a list of
 * elements or one element (an object with a `type`). Null for anything else, which the designer ignores.
 */
export function readClipboardElements(text: string): LabelElement[] | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  const list = isObject(parsed) && Array.isArray(parsed.elements) ? parsed.elements : Array.isArray(parsed) ? parsed : [parsed];
  const elements = list.filter(isElement);
  return elements.length > 0 ? elements : null;
}

const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/**
 * Adds pasted elements as one step (new ids, snapped, all of them selected). A copy of an element
 * still on this label lands beside it, as a duplicate does, rather than on top of it.
 */
export function pasteElements(elements: LabelElement[], store = useDesignerStore): void {
  const state = store.getState();
  const placed = elements.map((element) => {
    const onLabel = state.elements.some((e) => e.id === element.id);
    const { id: _id, ...fields } = element as LabelElement & { id?: unknown };
    return onLabel && isNumber(fields.x) && isNumber(fields.y)
      ? { ...fields, x: fields.x + DUPLICATE_OFFSET_MM, y: fields.y + DUPLICATE_OFFSET_MM }
      : fields;
  });
  state.addElements(placed as NewElement[]);
}

/**
 * Puts `text` on the system clipboard from a key handler: a hidden text area's selection is
 * copied the way the engine copies any selection, which every engine allows during a key press.
 */
export function writeClipboardText(text: string, doc: Document = document): boolean {
  const area = hiddenArea(doc);
  area.value = text;
  const previous = doc.activeElement;
  area.focus();
  area.select();
  let copied = false;
  try {
    copied = doc.execCommand("copy");
  } catch {
    copied = false;
  }
  area.remove();
  if (previous instanceof HTMLElement) previous.focus();
  if (!copied) void navigator.clipboard?.writeText(text).catch(() => undefined);
  return copied;
}

/**
 * Catches the paste a Ctrl+V is about to make: a hidden text area takes the focus, so the engine
 * pastes into it, and `onText` gets the clipboard's text from the paste event. Call from the
 * key-down handler without preventing its default.
 */
export function catchPaste(onText: (text: string) => void, doc: Document = document): void {
  const area = hiddenArea(doc);
  const previous = doc.activeElement;
  const done = () => {
    area.remove();
    if (previous instanceof HTMLElement) previous.focus();
  };
  area.addEventListener("paste", (e) => {
    e.preventDefault();
    const text = (e as ClipboardEvent).clipboardData?.getData("text/plain") ?? "";
    done();
    if (text) onText(text);
  });
  // Nothing pasted (an empty clipboard): the area goes anyway.
  setTimeout(() => area.isConnected && done(), 1000);
  area.focus();
}

function hiddenArea(doc: Document): HTMLTextAreaElement {
  const area = doc.createElement("textarea");
  area.setAttribute("aria-hidden", "true");
  area.tabIndex = -1;
  area.style.cssText = "position:fixed;left:-10000px;top:0;width:1px;height:1px;opacity:0";
  doc.body.append(area);
  return area;
}
