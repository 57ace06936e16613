import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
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

  it("shows the six buttons, icon above text, under its title", () => {
    render(<AddElementsPalette />);
    expect(screen.getByRole("heading", { name: "Add Elements" })).toBeInTheDocument();
    const names = screen.getAllByRole("button").map((b) => b.textContent);
    expect(names).toEqual(["Text", "Barcode", "QR Code", "Line", "Box", "Image"]);
    for (const b of screen.getAllByRole("button")) expect(b.firstElementChild?.tagName.toLowerCase()).toBe("svg");
  });
});

describe("Add Image", () => {
  // The engine's decoding, as it answers for a 300 x 100 px picture (the test page decodes nothing).
  beforeEach(() => {
    Object.defineProperty(HTMLImageElement.prototype, "decode", { configurable: true, value: () => Promise.resolve() });
    Object.defineProperty(HTMLImageElement.prototype, "naturalWidth", { configurable: true, get: () => 300 });
    Object.defineProperty(HTMLImageElement.prototype, "naturalHeight", { configurable: true, get: () => 100 });
  });
  afterEach(() => {
    for (const name of ["decode", "naturalWidth", "naturalHeight"]) delete (HTMLImageElement.prototype as unknown as Record<string, unknown>)[name];
    vi.restoreAllMocks();
  });

  it("opens the file chooser for pictures only, and adds the chosen one 30 mm wide at its ratio", async () => {
    render(<AddElementsPalette />);
    const input = screen.getByTestId("picture-file-input") as HTMLInputElement;
    const opened = vi.spyOn(input, "click");
    await userEvent.click(screen.getByTitle("Add Image"));
    expect(opened).toHaveBeenCalledOnce();
    expect(input.accept).toBe("image/png,image/jpeg,image/bmp,image/gif,image/svg+xml");

    await userEvent.upload(input, new File([new Uint8Array([137, 80, 78, 71])], "logo.png", { type: "image/png" }));
    await vi.waitFor(() => expect(useDesignerStore.getState().elements).toHaveLength(1));
    const { elements, selectedElementId } = useDesignerStore.getState();
    expect(elements[0]).toMatchObject({ type: "image", x: 2, y: 2, width: 30, height: 10, dither: "threshold", threshold: 128, invert: false });
    expect((elements[0] as { data: string }).data).toBe("data:image/png;base64,iVBORw==");
    expect(selectedElementId).toBe(elements[0].id);
  });

  it("refuses a file that is not a picture with its text and adds nothing", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    render(<AddElementsPalette />);
    const input = screen.getByTestId("picture-file-input") as HTMLInputElement;
    await userEvent.upload(input, new File(["hello"], "notes.txt", { type: "text/plain" }), { applyAccept: false });
    await vi.waitFor(() => expect(alert).toHaveBeenCalledWith("This file is not a picture the studio can read (PNG, JPEG, BMP, GIF or SVG)."));
    expect(useDesignerStore.getState().elements).toEqual([]);
  });
});
