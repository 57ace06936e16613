import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { useDesignerStore } from "../designerStore";
import { AddElementsPalette } from "./AddElementsPalette";

beforeEach(() => {
  useDesignerStore.getState().loadTemplate({ size: { ...LABEL_SIZE_PRESETS[0] }, elements: [] });
  useDesignerStore.setState({ snapToGrid: true });
});

describe("AddElementsPalette", () => {
  it.each([
    ["Add Text", { type: "text", x: 4, y: 4 }],
    ["Add Barcode", { type: "barcode", x: 4, y: 16, width: 48 }],
    ["Add QR Code", { type: "qrcode", x: 4, y: 8 }],
    ["Add Divider Line", { type: "line", x: 4, y: 26, width: 52 }],
    ["Add Rectangle Box", { type: "box", x: 2, y: 2, width: 54, height: 36 }],
  ])("%s adds a snapped, selected, recorded element on top", async (tooltip, expected) => {
    render(<AddElementsPalette />);
    useDesignerStore.getState().addElement({ type: "line", x: 0, y: 0, width: 10, thickness: 1 });
    await userEvent.click(screen.getByTitle(tooltip));
    const { elements, selectedElementId, canUndo, historyIndex } = useDesignerStore.getState();
    expect(elements).toHaveLength(2);
    expect(elements[1]).toMatchObject(expected);
    expect(elements[1].id).toMatch(/^[0-9a-f-]{36}$/);
    expect(selectedElementId).toBe(elements[1].id);
    expect(canUndo).toBe(true);
    expect(historyIndex).toBe(2);
  });

  it("takes widths from the current page", async () => {
    useDesignerStore.getState().setLabelSize({ ...LABEL_SIZE_PRESETS[1] });
    render(<AddElementsPalette />);
    await userEvent.click(screen.getByRole("button", { name: "Barcode" }));
    expect(useDesignerStore.getState().elements[0]).toMatchObject({ width: 32 });
  });

  it("shows the five buttons, icon above text, under its title", () => {
    render(<AddElementsPalette />);
    expect(screen.getByRole("heading", { name: "Add Elements" })).toBeInTheDocument();
    const names = screen.getAllByRole("button").map((b) => b.textContent);
    expect(names).toEqual(["Text", "Barcode", "QR Code", "Line", "Box"]);
    for (const b of screen.getAllByRole("button")) expect(b.firstElementChild?.tagName.toLowerCase()).toBe("svg");
  });
});
