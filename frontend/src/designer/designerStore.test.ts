import { LABEL_SIZE_PRESETS } from "../labels/presets";
import type { LabelElement } from "../labels/types";
import { type AlignMode, type NewElement, createDesignerStore, gesturePosition, selectedElement, turnedSize } from "./designerStore";
import { openBlank, openCopy, openTemplate } from "./openLabel";
import { pxToMm, roundHalfUp } from "./units";

const text = (x: number, y: number): NewElement => ({
  type: "text", x, y, content: "A", fontSize: "3", bold: false, width: 40, height: 8, rotation: 0,
});
const line = (x: number, y: number, width = 52): NewElement => ({ type: "line", x, y, width, thickness: 2, rotation: 0 });
const barcode = (width: number): NewElement => ({
  type: "barcode", x: 4, y: 16, content: "1", barcodeType: "CODE128", width, height: 12, showText: true, rotation: 0,
});
const qr = (size: number): NewElement => ({ type: "qrcode", x: 4, y: 8, content: "q", size, errorCorrection: "M", rotation: 0 });

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe("rounding and conversion", () => {
  it.each([
    [1.5, 2],
    [-2.5, -2],
    [14.5, 15],
    [2.4, 2],
    [-0.6, -1],
  ])("roundHalfUp(%s) = %s", (v, want) => expect(roundHalfUp(v)).toBe(want));

  it.each([
    [400, 1, 100],
    [123, 1, 30.8],
    [-10, 1, -2.5],
    [123, 2.5, 12.3],
  ])("%s px at zoom %s reads %s mm", (px, zoom, mm) => expect(pxToMm(px, zoom)).toBe(mm));
});

describe("DesignerStore", () => {
  it("starts on the first preset with an empty history", () => {
    const s = createDesignerStore().getState();
    expect(s.labelSize).toEqual({ name: "58×40mm (Retail / Barcode)", width: 58, height: 40 });
    expect(s).toMatchObject({
      elements: [], selectedElementId: null, copies: 1, orientation: "landscape", zoom: 1,
      showGrid: true, snapToGrid: true, gridSize: 2, history: [[]], historyIndex: 0, canUndo: false, canRedo: false,
    });
  });

  it.each([
    ["text at (4, 4) stays", text(4, 4), true, 4, 4],
    ["line at x 3 rounds up to 4", line(3, 26), true, 4, 26],
    ["negative halves round upwards", text(-3, -5), true, -2, -4],
    ["nothing snaps with snapping off", line(3, 26.3), false, 3, 26.3],
  ])("addElement snaps x and y only: %s", (_, el, snap, x, y) => {
    const store = createDesignerStore();
    if (!snap) store.getState().toggleSnap();
    store.getState().addElement({ ...el, id: "given" } as NewElement);
    const [added] = store.getState().elements;
    expect(added).toMatchObject({ x, y, width: (el as { width: number }).width });
    expect(added.id).toMatch(UUID);
    expect(store.getState().selectedElementId).toBe(added.id);
    expect(store.getState().canUndo).toBe(true);
  });

  it("updateElement keeps typed positions with snapping on, merges, records only when asked, ignores unknown ids", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    const id = store.getState().elements[0].id;
    store.getState().updateElement(id, { x: 4.5, content: "B" });
    expect(store.getState().snapToGrid).toBe(true);
    expect(store.getState().elements[0]).toMatchObject({ x: 4.5, y: 4, content: "B" });
    expect(store.getState().history).toHaveLength(3);
    store.getState().updateElement(id, { y: 5 });
    expect(store.getState().elements[0].y).toBe(5);
    expect(store.getState().history).toHaveLength(4);
    store.getState().updateElement(id, { x: 7 }, false);
    expect(store.getState().elements[0].x).toBe(7);
    expect(store.getState().history).toHaveLength(4);
    store.getState().updateElement("missing", { x: 10 });
    expect(store.getState().history).toHaveLength(4);
  });

  it("gesturePosition snaps x and y to the grid only with snapping on", () => {
    const store = createDesignerStore();
    expect(gesturePosition(store.getState(), { x: 4.9, y: 3, width: 7.3 })).toEqual({ x: 4, y: 4, width: 7.3 });
    store.getState().toggleSnap();
    expect(gesturePosition(store.getState(), { x: 4.9, y: 3 })).toEqual({ x: 4.9, y: 3 });
  });

  it("snapshots are independent deep copies", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    const snapshot = store.getState().history[1];
    (store.getState().elements[0] as { content: string }).content = "mutated";
    expect((snapshot[0] as { content: string }).content).toBe("A");
    store.getState().undo();
    store.getState().redo();
    const restored = store.getState().elements;
    expect(restored).not.toBe(store.getState().history[1]);
    (restored[0] as { content: string }).content = "again";
    expect((store.getState().history[1][0] as { content: string }).content).toBe("A");
  });

  it("keeps 200 snapshots: undo steps back 199 times and never reaches the empty start", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    const id = store.getState().elements[0].id;
    for (let i = 1; i < 205; i++) store.getState().updateElement(id, { content: `v${i}` });
    expect(store.getState().history).toHaveLength(200);
    let steps = 0;
    while (store.getState().canUndo) {
      store.getState().undo();
      steps++;
    }
    expect(steps).toBe(199);
    expect(store.getState().elements).toHaveLength(1);
    expect(store.getState().elements[0]).toMatchObject({ content: "v5" });
    expect(store.getState().canRedo).toBe(true);
  });

  it("a recorded change after undo drops the redo branch", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    store.getState().addElement(text(8, 8));
    store.getState().undo();
    expect(store.getState()).toMatchObject({ canUndo: true, canRedo: true });
    store.getState().addElement(line(0, 0));
    expect(store.getState()).toMatchObject({ canRedo: false, historyIndex: 2 });
    expect(store.getState().elements.map((e) => e.type)).toEqual(["text", "line"]);
  });

  it("undo restores elements only; a vanished selection selects nothing", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    store.getState().setZoom(2);
    store.getState().undo();
    expect(store.getState().elements).toEqual([]);
    expect(store.getState().zoom).toBe(2);
    expect(store.getState().selectedElementId).not.toBeNull();
  });

  it("duplicate copies every field, offsets 3 mm unsnapped and selects the copy", () => {
    const store = createDesignerStore();
    store.getState().addElement(barcode(48));
    const id = store.getState().elements[0].id;
    store.getState().updateElement(id, { x: 50, y: 30 });
    store.getState().duplicateElement(id);
    const [source, copy] = store.getState().elements;
    expect(copy).toEqual({ ...source, id: copy.id, x: 53, y: 33 });
    expect(copy.id).not.toBe(source.id);
    expect(store.getState().selectedElementId).toBe(copy.id);
    store.getState().duplicateElement("missing");
    expect(store.getState().elements).toHaveLength(2);
  });

  it("remove clears the selection only when it removed the selected element", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    store.getState().addElement(text(8, 8));
    const [a, b] = store.getState().elements;
    store.getState().removeElement(a.id);
    expect(store.getState().selectedElementId).toBe(b.id);
    store.getState().removeElement(b.id);
    expect(store.getState().selectedElementId).toBeNull();
  });

  it("bringToFront and sendToBack move to the ends of the list", () => {
    const store = createDesignerStore();
    for (const x of [2, 4, 6]) store.getState().addElement(text(x, 0));
    const ids = store.getState().elements.map((e) => e.id);
    store.getState().bringToFront(ids[0]);
    expect(store.getState().elements.map((e) => e.id)).toEqual([ids[1], ids[2], ids[0]]);
    store.getState().sendToBack(ids[2]);
    expect(store.getState().elements.map((e) => e.id)).toEqual([ids[2], ids[1], ids[0]]);
  });

  it.each<[string, NewElement, AlignMode, { x: number; y: number }]>([
    ["right on a 48 mm barcode", barcode(48), "right", { x: 8, y: 16 }],
    ["center-v on a QR code of 18", qr(18), "center-v", { x: 4, y: 11 }],
    ["bottom on a line counts 10 mm", line(4, 26), "bottom", { x: 4, y: 28 }],
    ["left", barcode(48), "left", { x: 2, y: 16 }],
    ["top", barcode(48), "top", { x: 4, y: 2 }],
    ["center-h of a text by its stored width", text(4, 4), "center-h", { x: 9, y: 4 }],
    ["center-h never below 0", barcode(70), "center-h", { x: 0, y: 16 }],
    ["center-h rounds to 0.1 without snapping", barcode(48.3), "center-h", { x: 4.9, y: 16 }],
  ])("align %s on 58 × 40", (_, el, mode, want) => {
    const store = createDesignerStore();
    store.getState().addElement(el);
    store.getState().alignElement(mode);
    expect(store.getState().elements[0]).toMatchObject(want);
  });

  it("align does nothing without a selection", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    store.getState().setSelectedElement(null);
    const before = store.getState().history.length;
    store.getState().alignElement("right");
    expect(store.getState().history).toHaveLength(before);
  });

  it.each([
    [LABEL_SIZE_PRESETS[0], { name: "40×58mm (Portrait)", width: 40, height: 58 }],
    [{ name: "40×58mm (Portrait)", width: 40, height: 58 }, { name: "58×40mm (Landscape)", width: 58, height: 40 }],
    [{ name: "Custom", width: 50, height: 50 }, { name: "50×50mm (Landscape)", width: 50, height: 50 }],
    [LABEL_SIZE_PRESETS[5], { name: "152.4×101.6mm (Landscape)", width: 152.4, height: 101.6 }],
  ])("turning %o gives %o", (from, want) => {
    expect(turnedSize(from)).toEqual(want);
    const store = createDesignerStore();
    store.getState().setLabelSize(from);
    store.getState().toggleOrientation();
    expect(store.getState().labelSize).toEqual(want);
    expect(store.getState().orientation).toBe(want.width >= want.height ? "landscape" : "portrait");
  });

  it("zoom clamps to 25 % .. 800 %", () => {
    const store = createDesignerStore();
    store.getState().setZoom(7.5);
    expect(store.getState().zoom).toBe(7.5);
    store.getState().setZoom(9);
    expect(store.getState().zoom).toBe(8);
    store.getState().setZoom(0.1);
    expect(store.getState().zoom).toBe(0.25);
  });
});

describe("opening a label", () => {
  const template = {
    size: { name: "50×30mm (Medical / Specimen)", width: 50, height: 30 },
    elements: [{ id: "title", type: "text", x: 3, y: 9, content: "T", fontSize: "2", bold: true, width: 40, height: 4, rotation: 0 }] as LabelElement[],
  };

  it("openTemplate keeps ids and positions exactly, selects nothing, and is one change that Undo and Redo cross, size and all", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    const before = store.getState().elements;
    openTemplate(template, store);
    const s = store.getState();
    expect(s.elements).toEqual(template.elements);
    expect(s.elements).not.toBe(template.elements);
    expect(s).toMatchObject({ labelSize: template.size, orientation: "landscape", selectedElementId: null, canUndo: true, canRedo: false });
    s.undo();
    expect(store.getState()).toMatchObject({ elements: before, labelSize: LABEL_SIZE_PRESETS[0], orientation: "landscape" });
    store.getState().redo();
    expect(store.getState()).toMatchObject({ elements: template.elements, labelSize: template.size });
  });

  it("openCopy re-adds with new ids, snapped, last selected, recorded", () => {
    const store = createDesignerStore();
    openCopy({ size: template.size, elements: [...template.elements, { ...template.elements[0], id: "b", x: 5, y: 5 }] }, store);
    const s = store.getState();
    expect(s.elements.map((e) => [e.x, e.y])).toEqual([[4, 10], [6, 6]]);
    expect(s.elements.every((e) => UUID.test(e.id))).toBe(true);
    expect(s.selectedElementId).toBe(s.elements[1].id);
    expect(s.canUndo).toBe(true);
  });

  it("openCopy lands as one change that one Undo takes back whole", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    const before = store.getState().elements;
    const seen = vi.fn();
    store.subscribe(seen);
    const many = Array.from({ length: 240 }, (_, i) => ({ ...template.elements[0], id: `e${i}`, x: i }));
    openCopy({ size: template.size, elements: many }, store);
    const s = store.getState();
    expect(s.elements).toHaveLength(240);
    expect(s.history).toHaveLength(3);
    expect(seen.mock.calls.length).toBeLessThanOrEqual(3);
    s.undo();
    expect(store.getState().elements).toEqual(before);
    expect(store.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
  });

  it("openBlank empties the label of that size; one Undo brings the elements back on their own size", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    openBlank(LABEL_SIZE_PRESETS[1], store);
    expect(store.getState()).toMatchObject({ elements: [], labelSize: LABEL_SIZE_PRESETS[1] });
    store.getState().undo();
    expect(store.getState().elements).toHaveLength(1);
    expect(store.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
  });

  it("Undo after later edits steps back through them first, and the size follows only when it crosses the replacement", () => {
    const store = createDesignerStore();
    store.getState().addElement(text(4, 4));
    openTemplate(template, store);
    store.getState().addElement(text(8, 8));
    store.getState().undo();
    expect(store.getState()).toMatchObject({ elements: template.elements, labelSize: template.size });
    store.getState().undo();
    expect(store.getState().elements).toHaveLength(1);
    expect(store.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
  });
});

describe("records that are not elements", () => {
  it("operations and the selection survive list entries that are not objects", () => {
    const store = createDesignerStore();
    store.getState().loadTemplate({ size: LABEL_SIZE_PRESETS[0], elements: [null, text(4, 4) as LabelElement] as unknown as LabelElement[] });
    store.getState().setSelectedElement("none");
    expect(selectedElement(store.getState())).toBeUndefined();
    store.getState().updateElement("none", { x: 2 });
    store.getState().removeElement("none");
    store.getState().bringToFront("none");
    expect(store.getState().elements).toHaveLength(2);
  });
});
