import { beforeEach, describe, expect, test } from "vitest";
import type { LabelElement } from "../../labels/types";
import { useDesignerStore } from "../designerStore";
import { CLIPBOARD_KIND, elementsClipboardText, pasteElements, readClipboardElements } from "./elementClipboard";

const start = useDesignerStore.getState();
beforeEach(() => useDesignerStore.setState(start, true));

const text: LabelElement = { id: "t1", type: "text", x: 4, y: 6, content: "Hello", fontSize: "3", rotation: 0 } as LabelElement;
const box: LabelElement = { id: "b1", type: "box", x: 10, y: 2, width: 20, height: 8, thickness: 1, rotation: 0 } as LabelElement;

describe("clipboard text", () => {
  test("is our kind with the elements, indented for a text editor, and reads back", () => {
    const written = elementsClipboardText([text]);
    expect(JSON.parse(written)).toEqual({ kind: CLIPBOARD_KIND, elements: [text] });
    expect(written).toContain('\n  "elements": [');
    expect(readClipboardElements(written)).toEqual([text]);
  });

  test.each([
    { name: "a label file", pasted: JSON.stringify({ name: "L", size: { name: "s", width: 50, height: 30 }, elements: [text, box] }), found: [text, box] },
    { name: "a list of elements", pasted: JSON.stringify([box, "junk", text]), found: [box, text] },
    { name: "one element", pasted: JSON.stringify(box), found: [box] },
    { name: "plain text", pasted: "Hello there", found: null },
    { name: "JSON without elements", pasted: JSON.stringify({ name: "x" }), found: null },
    { name: "an empty elements list", pasted: JSON.stringify({ elements: [] }), found: null },
    { name: "a number", pasted: "42", found: null },
  ])("pasting $name", ({ pasted, found }) => {
    expect(readClipboardElements(pasted)).toEqual(found);
  });
});

describe("pasting elements", () => {
  test("into another label: new ids, positions kept, all of them selected, one undo step", () => {
    pasteElements([text, box]);
    const { elements, selectedElementId, selectedIds } = useDesignerStore.getState();
    expect(elements.map((e) => [e.type, e.x, e.y])).toEqual([["text", 4, 6], ["box", 10, 2]]);
    expect(elements.map((e) => e.id)).not.toContain("t1");
    expect(selectedIds).toEqual(elements.map((e) => e.id));
    expect(selectedElementId).toBe(elements[1].id);
    useDesignerStore.getState().undo();
    expect(useDesignerStore.getState().elements).toHaveLength(0);
  });

  test("beside the original when it is still on this label, as a duplicate lands", () => {
    useDesignerStore.setState({ snapToGrid: false });
    useDesignerStore.getState().addElement(box);
    const original = useDesignerStore.getState().elements[0];
    pasteElements([original]);
    const [, pasted] = useDesignerStore.getState().elements;
    expect([pasted.x, pasted.y]).toEqual([13, 5]);
    expect(pasted.id).not.toBe(original.id);
  });

  test("snapped when snapping is on, as an import is", () => {
    useDesignerStore.setState({ snapToGrid: true });
    pasteElements([{ ...box, x: 5, y: 5 } as LabelElement]);
    const [pasted] = useDesignerStore.getState().elements;
    expect([pasted.x, pasted.y]).toEqual([6, 6]);
  });
});
