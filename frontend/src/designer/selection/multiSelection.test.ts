import { beforeEach, describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { type NewElement, createDesignerStore } from "../designerStore";
import { afterBand, bandRect, touchedBy } from "./bandSelect";

const box = (x: number, y: number, width = 10, height = 6): NewElement => ({ type: "box", x, y, width, height, thickness: 1, rotation: 0 });
const text = (x: number, y: number): NewElement => ({
  type: "text", x, y, content: "A", fontSize: "3", bold: false, width: 20, height: 5, rotation: 0,
});

let store: ReturnType<typeof createDesignerStore>;
const s = () => store.getState();
const ids = () => s().elements.map((e) => e.id);
const at = (id: string) => {
  const e = s().elements.find((x) => x.id === id)!;
  return [e.x, e.y];
};

// Three boxes on a 58 × 40 label, all selected, snapping off so positions stay exact.
beforeEach(() => {
  store = createDesignerStore();
  s().toggleSnap();
  s().addElement(box(4, 4));
  s().addElement(box(20, 10, 14, 8));
  s().addElement(box(40, 20, 6, 4));
  s().selectAll();
});

describe("selecting several", () => {
  it("Ctrl+A, toggling and clearing", () => {
    expect(s().selectedIds).toEqual(ids());
    s().toggleSelected(ids()[1]);
    expect(s().selectedIds).toEqual([ids()[0], ids()[2]]);
    expect(s().selectedElementId).toBe(ids()[2]);
    s().toggleSelected(ids()[1]);
    expect(s().selectedIds).toEqual([ids()[0], ids()[2], ids()[1]]);
    expect(s().selectedElementId).toBe(ids()[1]);
    s().selectElements([]);
    expect(s()).toMatchObject({ selectedIds: [], selectedElementId: null });
    s().setSelectedElement(ids()[0]);
    expect(s().selectedIds).toEqual([ids()[0]]);
  });

  it("a band selects what it touches, an edge counts, a modifier adds", () => {
    const items = [
      { id: "a", rect: { x: 0, y: 0, w: 10, h: 10 } },
      { id: "b", rect: { x: 30, y: 0, w: 10, h: 10 } },
      { id: "c", rect: { x: 0, y: 30, w: 10, h: 10 } },
    ];
    const band = bandRect({ x: 35, y: 12 }, { x: 5, y: 5 });
    expect(band).toEqual({ x: 5, y: 5, w: 30, h: 7 });
    expect(touchedBy(band, items)).toEqual(["a", "b"]);
    expect(touchedBy(bandRect({ x: 11, y: 11 }, { x: 29, y: 29 }), items)).toEqual([]);
    expect(touchedBy(bandRect({ x: 10, y: 10 }, { x: 12, y: 12 }), items)).toEqual(["a"]);
    expect(afterBand(["c"], ["a", "c"], true)).toEqual(["c", "a"]);
    expect(afterBand(["c"], ["a"], false)).toEqual(["a"]);
  });
});

describe("every action on several elements, each one undo step", () => {
  const oneUndo = (act: () => void) => {
    const before = structuredClone(s().elements);
    const steps = s().history.length;
    act();
    expect(s().history.length).toBe(steps + 1);
    const after = structuredClone(s().elements);
    s().undo();
    expect(s().elements).toEqual(before);
    s().redo();
    expect(s().elements).toEqual(after);
  };

  it("moving", () => {
    const [a, b, c] = ids();
    oneUndo(() => s().moveSelection(0.1, -1));
    expect([at(a), at(b), at(c)]).toEqual([[4.1, 3], [20.1, 9], [40.1, 19]]);
  });

  it("deleting keeps what was not selected", () => {
    const keep = ids()[1];
    s().toggleSelected(keep);
    oneUndo(() => s().removeSelection());
    expect(ids()).toEqual([keep]);
    expect(s().selectedIds).toEqual([]);
  });

  it("duplicating selects the copies", () => {
    oneUndo(() => s().duplicateSelection());
    expect(s().elements).toHaveLength(6);
    expect(s().selectedIds).toEqual(ids().slice(3));
    expect(s().elements.slice(3).map((e) => [e.x, e.y])).toEqual([[7, 7], [23, 13], [43, 23]]);
  });

  it("to the front and to the back keep their order among themselves", () => {
    s().addElement(text(1, 1));
    const [a, b, c, t] = ids();
    s().selectElements([c, a]);
    oneUndo(() => s().bringSelectionToFront());
    expect(ids()).toEqual([b, t, a, c]);
    oneUndo(() => s().sendSelectionToBack());
    expect(ids()).toEqual([a, c, b, t]);
  });

  it.each([
    ["left", [[4, 4], [4, 10], [4, 20]]],
    ["right", [[36, 4], [32, 10], [40, 20]]],
    ["center-h", [[20, 4], [18, 10], [22, 20]]],
    ["top", [[4, 4], [20, 4], [40, 4]]],
    ["bottom", [[4, 18], [20, 16], [40, 20]]],
    ["center-v", [[4, 11], [20, 10], [40, 12]]],
  ] as const)("aligning %s to each other", (mode, want) => {
    oneUndo(() => s().alignSelection(mode));
    expect(ids().map(at)).toEqual(want);
  });

  it("one selected aligns to the label as before", () => {
    s().setSelectedElement(ids()[1]);
    s().alignSelection("right");
    expect(at(ids()[1])).toEqual([42, 10]);
  });

  it("distributing spaces the middle one evenly; fewer than three do nothing", () => {
    // Extents 4..14, 20..34, 40..46: 42 mm across, 30 filled, gaps of 6: the middle one at 20.
    s().updateElement(ids()[1], { x: 30 });
    oneUndo(() => s().distributeSelection("horizontal"));
    expect(ids().map(at)).toEqual([[4, 4], [20, 10], [40, 20]]);
    s().updateElement(ids()[1], { x: 30 });
    s().distributeSelection("horizontal");
    expect(at(ids()[1])).toEqual([20, 10]);
    oneUndo(() => s().distributeSelection("vertical"));
    // 4..10, 10..18, 20..24: span 20, filled 18, gap 1.
    expect(ids().map((id) => at(id)[1])).toEqual([4, 11, 20]);
    s().selectElements(ids().slice(0, 2));
    const steps = s().history.length;
    s().distributeSelection("vertical");
    expect(s().history.length).toBe(steps);
  });

  it("setting a shared field sets it on each", () => {
    const [a, , c] = ids();
    oneUndo(() => s().updateElements([a, c], { rotation: 90 }));
    expect(s().elements.map((e) => e.rotation)).toEqual([90, 0, 90]);
  });

  it("pasting several is one step", () => {
    const copies = s().elements.map((e) => ({ ...e })) as LabelElement[];
    oneUndo(() => s().addElements(copies));
    expect(s().selectedIds).toEqual(ids().slice(3));
  });

  it("a selection an undo took away selects nothing of it", () => {
    s().addElement(text(1, 1));
    s().selectAll();
    s().undo();
    s().removeSelection();
    expect(s().elements).toEqual([]);
  });
});
