import { act, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import type { LabelElement } from "../../labels/types";
import { elementsClipboardText } from "../clipboard/elementClipboard";
import { useDesignerStore } from "../designerStore";
import { useDesignerKeys } from "./useDesignerKeys";

const start = useDesignerStore.getState();
const box = { type: "box", x: 10, y: 2, width: 20, height: 8, thickness: 1, rotation: 0 } as unknown as LabelElement;

function Page({ shortcuts }: { shortcuts: { onSave: () => void; onPrint: () => void; onImport: () => void } }) {
  useDesignerKeys(useDesignerStore, shortcuts);
  return <input aria-label="field" />;
}

// jsdom has no clipboard: record what the engine would copy (the selected text area's text).
let copied: string[];
beforeEach(() => {
  useDesignerStore.setState({ ...start, snapToGrid: false }, true);
  copied = [];
  document.execCommand = vi.fn((command: string) => {
    const area = document.activeElement as HTMLTextAreaElement;
    if (command === "copy") copied.push(area.value);
    return true;
  });
});
afterEach(() => vi.useRealTimers());

function setUp() {
  const shortcuts = { onSave: vi.fn(), onPrint: vi.fn(), onImport: vi.fn() };
  const view = render(<Page shortcuts={shortcuts} />);
  return { shortcuts, field: view.getByLabelText("field") };
}

const press = (key: string, target: Element = document.body) =>
  fireEvent.keyDown(target, { key, ctrlKey: true, bubbles: true });

// What the engine does after a Ctrl+V it was let through for: paste into the focused element.
function enginePastes(text: string) {
  const event = new Event("paste", { bubbles: true, cancelable: true });
  Object.assign(event, { clipboardData: { getData: (type: string) => (type === "text/plain" ? text : "") } });
  document.activeElement!.dispatchEvent(event);
  return event;
}

describe("desktop shortcuts in the designer", () => {
  test.each([
    { key: "s", called: "onSave" },
    { key: "p", called: "onPrint" },
    { key: "o", called: "onImport" },
  ] as const)("Ctrl+$key calls $called and keeps the key from the web view", ({ key, called }) => {
    const { shortcuts } = setUp();
    const notCancelled = press(key);
    expect(shortcuts[called]).toHaveBeenCalledTimes(1);
    expect(notCancelled).toBe(false);
  });

  test("typing in a field keeps every one of these keys for the field", () => {
    const { shortcuts, field } = setUp();
    act(() => useDesignerStore.getState().addElement(box));
    field.focus();
    for (const key of ["s", "p", "o", "c", "x", "v"]) expect(press(key, field)).toBe(true);
    expect(shortcuts.onSave).not.toHaveBeenCalled();
    expect(copied).toEqual([]);
    expect(useDesignerStore.getState().elements).toHaveLength(1);
  });

  test("Ctrl+C copies the selection as JSON; Ctrl+X copies and removes it; the focus comes back", () => {
    const { field } = setUp();
    act(() => useDesignerStore.getState().addElement(box));
    const [selected] = useDesignerStore.getState().elements;
    const button = document.createElement("button");
    document.body.append(button);
    button.focus();
    press("c", button);
    expect(copied).toEqual([elementsClipboardText([selected])]);
    expect(document.activeElement).toBe(button);
    press("x", button);
    expect(copied).toHaveLength(2);
    expect(useDesignerStore.getState().elements).toEqual([]);
    expect(document.querySelectorAll("textarea")).toHaveLength(0);
    button.remove();
    expect(field).toBeDefined();
  });

  test("Ctrl+V lets the engine paste into a catching area and adds what it held", () => {
    setUp();
    const notCancelled = press("v");
    expect(notCancelled).toBe(true);
    expect(document.activeElement?.tagName).toBe("TEXTAREA");
    const paste = enginePastes(elementsClipboardText([{ ...box, id: "from-elsewhere" } as LabelElement]));
    expect(paste.defaultPrevented).toBe(true);
    const { elements } = useDesignerStore.getState();
    expect(elements.map((e) => [e.type, e.x, e.y])).toEqual([["box", 10, 2]]);
    expect(elements[0].id).not.toBe("from-elsewhere");
    expect(document.querySelectorAll("textarea")).toHaveLength(0);
  });

  test("pasting text that holds no elements changes nothing; an empty clipboard leaves no area behind", () => {
    vi.useFakeTimers();
    setUp();
    press("v");
    enginePastes("just some words");
    expect(useDesignerStore.getState().elements).toEqual([]);
    press("v");
    expect(document.querySelectorAll("textarea")).toHaveLength(1);
    vi.advanceTimersByTime(1000);
    expect(document.querySelectorAll("textarea")).toHaveLength(0);
  });
});
