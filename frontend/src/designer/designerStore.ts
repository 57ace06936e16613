import { create } from "zustand";
import { LABEL_SIZE_PRESETS } from "../labels/presets";
import type { LabelElement, LabelSize } from "../labels/types";
import { newId } from "../stores/ids";
import { type Distribution, alignedToEachOther, distributed, restacked } from "./selection/groupLayout";
import { round1, roundHalfUp } from "./units";

export type Orientation = "landscape" | "portrait";
export type AlignMode = "left" | "center-h" | "right" | "top" | "center-v" | "bottom";

/** An element as handed to `addElement`: its id, if any, is replaced. */
export type NewElement = LabelElement extends infer E ? (E extends LabelElement ? Omit<E, "id"> & { id?: string } : never) : never;

/** A partial change of one element; only the fields given are merged. */
export type ElementPatch = Partial<Record<string, unknown>>;

export interface LabelLike {
  size: LabelSize;
  elements: LabelElement[];
}

export const HISTORY_LIMIT = 200;
export const ZOOM_MIN = 0.25;
export const ZOOM_MAX = 8;
export const DUPLICATE_OFFSET_MM = 3;

export interface DesignerState {
  elements: LabelElement[];
  /** the last element chosen among `selectedIds`, or none */
  selectedElementId: string | null;
  /** every selected element, in the order chosen */
  selectedIds: string[];
  labelSize: LabelSize;
  copies: number;
  orientation: Orientation;
  zoom: number;
  showGrid: boolean;
  snapToGrid: boolean;
  gridSize: number;
  history: LabelElement[][];
  historyIndex: number;
  canUndo: boolean;
  canRedo: boolean;

  addElement: (element: NewElement) => void;
  updateElement: (id: string, patch: ElementPatch, record?: boolean) => void;
  removeElement: (id: string) => void;
  duplicateElement: (id: string) => void;
  setSelectedElement: (id: string | null) => void;
  setLabelSize: (size: LabelSize) => void;
  setCopies: (copies: number) => void;
  setZoom: (zoom: number) => void;
  toggleOrientation: () => void;
  toggleGrid: () => void;
  toggleSnap: () => void;
  alignElement: (mode: AlignMode) => void;
  bringToFront: (id: string) => void;
  sendToBack: (id: string) => void;
  undo: () => void;
  redo: () => void;
  loadTemplate: (label: LabelLike) => void;
  /** Puts another label in place of the design as one recorded change, ids and positions kept. */
  replaceDesign: (label: LabelLike) => void;
  clearAll: () => void;

  /** Adds several elements as one step (x and y snapped as `addElement` does) and selects them. */
  addElements: (elements: NewElement[]) => void;
  /** Replaces the selection; the last id becomes `selectedElementId`. */
  selectElements: (ids: string[]) => void;
  /** Adds an element to the selection, or takes it out if it is in. */
  toggleSelected: (id: string) => void;
  selectAll: () => void;
  /** Moves every selected element by (dx, dy) mm, to 0.1 mm, as one step. */
  moveSelection: (dx: number, dy: number) => void;
  /** Merges the same fields into every element named, as one step. */
  updateElements: (ids: string[], patch: ElementPatch) => void;
  removeSelection: () => void;
  duplicateSelection: () => void;
  bringSelectionToFront: () => void;
  sendSelectionToBack: () => void;
  /** With one selected, to the label; with more, to each other. */
  alignSelection: (mode: AlignMode) => void;
  /** Equal gaps between three or more selected elements. */
  distributeSelection: (axis: Distribution) => void;
}

export function orientationOf(size: Pick<LabelSize, "width" | "height">): Orientation {
  return size.width >= size.height ? "landscape" : "portrait";
}

/** The size after turning the page: width and height swapped, named after the result. */
export function turnedSize(size: LabelSize): LabelSize {
  const width = size.height;
  const height = size.width;
  const word = width >= height ? "Landscape" : "Portrait";
  return { name: `${width}×${height}mm (${word})`, width, height };
}

export function snapTo(v: number, step: number): number {
  return roundHalfUp(v / step) * step;
}

function isNumber(v: unknown): v is number {
  return typeof v === "number" && Number.isFinite(v);
}

/** Width and height an element counts with when aligned, from its stored fields only. */
export function alignExtent(el: LabelElement): { w: number; h: number } {
  const r = el as unknown as Record<string, unknown>;
  const w = "width" in r ? Number(r.width) : "size" in r ? Number(r.size) : 20;
  const h = "height" in r ? Number(r.height) : "size" in r ? Number(r.size) : 10;
  return { w, h };
}

/** The new top-left corner of an element aligned on a page of the given size. */
export function alignedPosition(el: LabelElement, mode: AlignMode, page: LabelSize): { x: number; y: number } {
  const { w, h } = alignExtent(el);
  let x = Number(el.x);
  let y = Number(el.y);
  switch (mode) {
    case "left":
      x = 2;
      break;
    case "center-h":
      x = Math.max(0, (page.width - w) / 2);
      break;
    case "right":
      x = Math.max(0, page.width - w - 2);
      break;
    case "top":
      y = 2;
      break;
    case "center-v":
      y = Math.max(0, (page.height - h) / 2);
      break;
    case "bottom":
      y = Math.max(0, page.height - h - 2);
      break;
  }
  return { x: round1(x), y: round1(y) };
}

const clone = <T>(v: T): T => structuredClone(v);

/** A deep copy of one element record: a spread suffices for flat records, the usual case. */
function cloneRecord<T>(record: T): T {
  if (typeof record !== "object" || record === null) return record;
  for (const value of Object.values(record)) {
    if (typeof value === "object" && value !== null) return structuredClone(record);
  }
  return { ...record };
}

/** Deep copies of an element list; structuredClone of a whole list is many times slower. */
export function cloneElements(list: LabelElement[]): LabelElement[] {
  return list.map(cloneRecord);
}

export function createDesignerStore() {
  return create<DesignerState>()((set, get) => {
    const startSize = { ...LABEL_SIZE_PRESETS[0] };

    /** Sets the elements and records them as the newest snapshot. */
    const commit = (elements: LabelElement[], extra: Partial<DesignerState> = {}) => {
      const { history, historyIndex } = get();
      const kept = history.slice(0, historyIndex + 1);
      kept.push(cloneElements(elements));
      while (kept.length > HISTORY_LIMIT) kept.shift();
      set({
        ...extra,
        elements,
        history: kept,
        historyIndex: kept.length - 1,
        canUndo: kept.length > 1,
        canRedo: false,
      });
    };

    const snapped = (patch: ElementPatch): ElementPatch => {
      const { snapToGrid, gridSize } = get();
      if (!snapToGrid) return patch;
      const out = { ...patch };
      if (isNumber(out.x)) out.x = snapTo(out.x, gridSize);
      if (isNumber(out.y)) out.y = snapTo(out.y, gridSize);
      return out;
    };

    const indexOf = (id: string) => get().elements.findIndex((e) => e?.id === id);

    const selection = (ids: string[]): Pick<DesignerState, "selectedIds" | "selectedElementId"> => ({
      selectedIds: ids,
      selectedElementId: ids.length > 0 ? ids[ids.length - 1] : null,
    });

    /** The selected ids still on the label (an undo may have taken some away). */
    const liveSelection = () => selectedIdsOf(get());

    const placeAll = (positions: Map<string, { x: number; y: number }>) => {
      if (positions.size === 0) return;
      commit(get().elements.map((e) => (positions.has(e?.id) ? ({ ...e, ...positions.get(e.id) } as LabelElement) : e)));
    };

    return {
      elements: [],
      selectedElementId: null,
      selectedIds: [],
      labelSize: startSize,
      copies: 1,
      orientation: orientationOf(startSize),
      zoom: 1,
      showGrid: true,
      snapToGrid: true,
      gridSize: 2,
      history: [[]],
      historyIndex: 0,
      canUndo: false,
      canRedo: false,

      addElement: (element) => {
        const fields = typeof element === "object" && element !== null ? (clone(element) as ElementPatch) : {};
        const added = { ...snapped(fields), id: newId() } as unknown as LabelElement;
        commit([...get().elements, added], selection([added.id]));
      },

      // Values are stored as given: gestures snap before they call this.
      updateElement: (id, patch, record = true) => {
        const at = indexOf(id);
        if (at < 0) return;
        const merged = { ...get().elements[at], ...patch } as LabelElement;
        const elements = get().elements.map((e, i) => (i === at ? merged : e));
        if (record) commit(elements);
        else set({ elements });
      },

      removeElement: (id) => {
        if (indexOf(id) < 0) return;
        const selectedIds = get().selectedIds.filter((s) => s !== id);
        commit(
          get().elements.filter((e) => e?.id !== id),
          selection(selectedIds),
        );
      },

      duplicateElement: (id) => {
        const at = indexOf(id);
        if (at < 0) return;
        const source = get().elements[at];
        const copy = {
          ...clone(source),
          id: newId(),
          x: (isNumber(source.x) ? source.x : 0) + DUPLICATE_OFFSET_MM,
          y: (isNumber(source.y) ? source.y : 0) + DUPLICATE_OFFSET_MM,
        } as LabelElement;
        commit([...get().elements, copy], selection([copy.id]));
      },

      setSelectedElement: (id) => set(selection(id === null ? [] : [id])),

      setLabelSize: (size) => {
        const labelSize = { name: size.name, width: size.width, height: size.height };
        set({ labelSize, orientation: orientationOf(labelSize) });
      },

      setCopies: (copies) => set({ copies }),

      setZoom: (zoom) => {
        if (Number.isNaN(zoom)) return;
        set({ zoom: Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom)) });
      },

      toggleOrientation: () => get().setLabelSize(turnedSize(get().labelSize)),

      toggleGrid: () => set({ showGrid: !get().showGrid }),

      toggleSnap: () => set({ snapToGrid: !get().snapToGrid }),

      alignElement: (mode) => {
        const { selectedElementId, labelSize } = get();
        if (selectedElementId === null) return;
        const at = indexOf(selectedElementId);
        if (at < 0) return;
        const el = get().elements[at];
        const moved = { ...el, ...alignedPosition(el, mode, labelSize) } as LabelElement;
        commit(get().elements.map((e, i) => (i === at ? moved : e)));
      },

      bringToFront: (id) => {
        const at = indexOf(id);
        if (at < 0) return;
        const el = get().elements[at];
        commit([...get().elements.filter((_, i) => i !== at), el]);
      },

      sendToBack: (id) => {
        const at = indexOf(id);
        if (at < 0) return;
        const el = get().elements[at];
        commit([el, ...get().elements.filter((_, i) => i !== at)]);
      },

      undo: () => {
        const { history, historyIndex } = get();
        if (historyIndex <= 0) return;
        const index = historyIndex - 1;
        set({ historyIndex: index, elements: cloneElements(history[index]), canUndo: index > 0, canRedo: true });
      },

      redo: () => {
        const { history, historyIndex } = get();
        if (historyIndex >= history.length - 1) return;
        const index = historyIndex + 1;
        set({
          historyIndex: index,
          elements: cloneElements(history[index]),
          canUndo: true,
          canRedo: index < history.length - 1,
        });
      },

      loadTemplate: (label) => {
        const elements = cloneElements(Array.isArray(label.elements) ? label.elements : []);
        get().setLabelSize(clone(label.size));
        set({
          elements,
          ...selection([]),
          history: [cloneElements(elements)],
          historyIndex: 0,
          canUndo: false,
          canRedo: false,
        });
      },

      replaceDesign: (label) => {
        const elements = cloneElements(Array.isArray(label.elements) ? label.elements : []);
        get().setLabelSize(clone(label.size));
        commit(elements, selection([]));
      },

      clearAll: () => commit([], selection([])),

      addElements: (list) => {
        const added = list.map((element) => {
          const fields = typeof element === "object" && element !== null ? (clone(element) as ElementPatch) : {};
          return { ...snapped(fields), id: newId() } as unknown as LabelElement;
        });
        if (added.length === 0) return;
        commit([...get().elements, ...added], selection(added.map((e) => e.id)));
      },

      selectElements: (ids) => set(selection([...new Set(ids)])),

      toggleSelected: (id) => {
        const current = liveSelection();
        set(selection(current.includes(id) ? current.filter((s) => s !== id) : [...current, id]));
      },

      selectAll: () => set(selection(get().elements.map((e) => e?.id).filter((id): id is string => typeof id === "string"))),

      moveSelection: (dx, dy) => {
        const ids = new Set(liveSelection());
        if (ids.size === 0 || (dx === 0 && dy === 0)) return;
        commit(
          get().elements.map((e) =>
            ids.has(e?.id)
              ? ({ ...e, x: round1((isNumber(e.x) ? e.x : 0) + dx), y: round1((isNumber(e.y) ? e.y : 0) + dy) } as LabelElement)
              : e,
          ),
        );
      },

      updateElements: (ids, patch) => {
        const chosen = new Set(ids);
        if (!get().elements.some((e) => chosen.has(e?.id))) return;
        commit(get().elements.map((e) => (chosen.has(e?.id) ? ({ ...e, ...patch } as LabelElement) : e)));
      },

      removeSelection: () => {
        const ids = new Set(liveSelection());
        if (ids.size === 0) return;
        commit(
          get().elements.filter((e) => !ids.has(e?.id)),
          selection([]),
        );
      },

      duplicateSelection: () => {
        const ids = new Set(liveSelection());
        if (ids.size === 0) return;
        const copies = get()
          .elements.filter((e) => ids.has(e?.id))
          .map(
            (source) =>
              ({
                ...clone(source),
                id: newId(),
                x: (isNumber(source.x) ? source.x : 0) + DUPLICATE_OFFSET_MM,
                y: (isNumber(source.y) ? source.y : 0) + DUPLICATE_OFFSET_MM,
              }) as LabelElement,
          );
        commit([...get().elements, ...copies], selection(copies.map((c) => c.id)));
      },

      bringSelectionToFront: () => {
        const ids = new Set(liveSelection());
        if (ids.size > 0) commit(restacked(get().elements, ids, "front"));
      },

      sendSelectionToBack: () => {
        const ids = new Set(liveSelection());
        if (ids.size > 0) commit(restacked(get().elements, ids, "back"));
      },

      alignSelection: (mode) => {
        const ids = liveSelection();
        if (ids.length === 0) return;
        if (ids.length === 1) {
          set(selection(ids));
          get().alignElement(mode);
          return;
        }
        const chosen = new Set(ids);
        placeAll(alignedToEachOther(get().elements.filter((e) => chosen.has(e?.id)), mode));
      },

      distributeSelection: (axis) => {
        const chosen = new Set(liveSelection());
        if (chosen.size < 3) return;
        placeAll(distributed(get().elements.filter((e) => chosen.has(e?.id)), axis));
      },
    };
  });
}

export const useDesignerStore = createDesignerStore();

/** The selected element, or undefined when nothing (or an id no longer in the list) is selected. */
export function selectedElement(state: Pick<DesignerState, "elements" | "selectedElementId">): LabelElement | undefined {
  if (state.selectedElementId === null) return undefined;
  return state.elements.find((e) => e?.id === state.selectedElementId);
}

/**
 * The selected ids that are still on the label, in the order chosen. `selectedElementId` set on its
 * own (to another id, or to none) stands for a selection of that one element.
 */
export function selectedIdsOf(state: Pick<DesignerState, "elements" | "selectedIds" | "selectedElementId">): string[] {
  const { selectedElementId } = state;
  if (selectedElementId === null) return [];
  const ids = state.selectedIds.includes(selectedElementId) ? state.selectedIds : [selectedElementId];
  const present = new Set(state.elements.map((e) => e?.id));
  return ids.filter((id) => present.has(id));
}

/** The position a gesture stores: x and y snapped to the grid when snapping is on. */
export function gesturePosition(state: Pick<DesignerState, "snapToGrid" | "gridSize">, patch: ElementPatch): ElementPatch {
  if (!state.snapToGrid) return patch;
  const out = { ...patch };
  if (isNumber(out.x)) out.x = snapTo(out.x, state.gridSize);
  if (isNumber(out.y)) out.y = snapTo(out.y, state.gridSize);
  return out;
}
