import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { useDesignerStore } from "../designerStore";
import { DesignerRibbon } from "./DesignerRibbon";

const start = useDesignerStore.getState();

beforeEach(() => {
  useDesignerStore.setState(start, true);
});

const byTitle = (title: string) => screen.getByTitle(title) as HTMLButtonElement;

function renderRibbon() {
  const props = { onSave: vi.fn(), onExport: vi.fn(), onImport: vi.fn(), onPrintPreview: vi.fn() };
  render(<DesignerRibbon {...props} />);
  return props;
}

const SELECTION_TOOLS = [
  "Align Left",
  "Center Horizontally",
  "Align Right",
  "Align Top",
  "Center Vertically",
  "Align Bottom",
  "Duplicate (Ctrl+D)",
  "Delete (Delete)",
];

describe("ribbon", () => {
  test("without a selection or history the selection tools, Undo and Redo are disabled", () => {
    renderRibbon();
    for (const title of [...SELECTION_TOOLS, "Undo (Ctrl+Z)", "Redo (Ctrl+Y)"]) expect(byTitle(title)).toBeDisabled();
    for (const title of [
      "Toggle Portrait / Landscape orientation",
      "Toggle Millimeter Drafting Grid",
      "Toggle Snap to Grid (2mm)",
      "Zoom Out",
      "Zoom In",
      "Reset to 100%",
      "Save this label design to your library (Ctrl+S)",
      "Export label as JSON file",
      "Import label from JSON file (Ctrl+O)",
      "Print Preview (Ctrl+P)",
    ]) {
      expect(byTitle(title)).toBeEnabled();
    }
  });

  test("a selection enables its tools; Undo and Redo follow the history", () => {
    renderRibbon();
    act(() => useDesignerStore.getState().addElement({ type: "box", x: 2, y: 2, width: 20, height: 10, thickness: 1, rotation: 0 }));
    for (const title of SELECTION_TOOLS) expect(byTitle(title)).toBeEnabled();
    expect(byTitle("Undo (Ctrl+Z)")).toBeEnabled();
    fireEvent.click(byTitle("Align Right"));
    expect(useDesignerStore.getState().elements[0].x).toBe(36);
    fireEvent.click(byTitle("Undo (Ctrl+Z)"));
    expect(byTitle("Redo (Ctrl+Y)")).toBeEnabled();
    expect(useDesignerStore.getState().elements[0].x).toBe(2);
    fireEvent.click(byTitle("Duplicate (Ctrl+D)"));
    expect(useDesignerStore.getState().elements).toHaveLength(2);
    fireEvent.click(byTitle("Delete (Delete)"));
    expect(useDesignerStore.getState().elements).toHaveLength(1);
    expect(byTitle("Delete (Delete)")).toBeDisabled();
  });

  test("orientation word, Grid and Snap state", () => {
    renderRibbon();
    const turn = byTitle("Toggle Portrait / Landscape orientation");
    expect(turn).toHaveTextContent("landscape");
    fireEvent.click(turn);
    expect(turn).toHaveTextContent("portrait");
    expect(useDesignerStore.getState().labelSize.name).toBe("40×58mm (Portrait)");

    const grid = byTitle("Toggle Millimeter Drafting Grid");
    expect(grid).toHaveTextContent("Grid");
    expect(grid).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(grid);
    expect(grid).toHaveAttribute("aria-pressed", "false");
    expect(useDesignerStore.getState().showGrid).toBe(false);
    const snap = byTitle("Toggle Snap to Grid (2mm)");
    fireEvent.click(snap);
    expect(snap).toHaveAttribute("aria-pressed", "false");
    expect(useDesignerStore.getState().snapToGrid).toBe(false);
  });

  test("distributing needs three selected; alignment with several aligns them to each other", () => {
    renderRibbon();
    const add = (x: number) =>
      act(() => useDesignerStore.getState().addElement({ type: "box", x, y: x, width: 6, height: 4, thickness: 1, rotation: 0 }));
    add(2);
    add(10);
    expect(byTitle("Distribute Horizontally")).toBeDisabled();
    add(30);
    act(() => useDesignerStore.getState().selectAll());
    expect(byTitle("Distribute Horizontally")).toBeEnabled();
    expect(byTitle("Distribute Vertically")).toBeEnabled();
    fireEvent.click(byTitle("Align Right"));
    expect(useDesignerStore.getState().elements.map((e) => e.x)).toEqual([30, 30, 30]);
    fireEvent.click(byTitle("Undo (Ctrl+Z)"));
    fireEvent.click(byTitle("Distribute Horizontally"));
    // 2..8, 10..16, 30..36: 34 across, 18 filled, gaps of 8.
    expect(useDesignerStore.getState().elements.map((e) => e.x)).toEqual([2, 16, 30]);
    fireEvent.click(byTitle("Delete (Delete)"));
    expect(useDesignerStore.getState().elements).toEqual([]);
  });

  test("zoom read-out and limits", () => {
    renderRibbon();
    const readout = () => screen.getByLabelText("Zoom").textContent;
    expect(readout()).toBe("100%");
    for (let i = 0; i < 9; i++) fireEvent.click(byTitle("Zoom In"));
    expect(readout()).toBe("800%");
    expect(byTitle("Zoom In")).toBeDisabled();
    fireEvent.click(byTitle("Reset to 100%"));
    expect(readout()).toBe("100%");
    act(() => useDesignerStore.getState().setZoom(0.25));
    expect(byTitle("Zoom Out")).toBeDisabled();
    expect(readout()).toBe("25%");
  });

  test("file controls and Print Preview call their owners", () => {
    const props = renderRibbon();
    fireEvent.click(byTitle("Save this label design to your library (Ctrl+S)"));
    fireEvent.click(byTitle("Export label as JSON file"));
    fireEvent.click(screen.getByRole("button", { name: "Import label from JSON file" }));
    fireEvent.click(screen.getByRole("button", { name: "Print Preview" }));
    expect(props.onSave).toHaveBeenCalledTimes(1);
    expect(props.onExport).toHaveBeenCalledTimes(1);
    expect(props.onImport).toHaveBeenCalledTimes(1);
    expect(props.onPrintPreview).toHaveBeenCalledTimes(1);
  });
});
