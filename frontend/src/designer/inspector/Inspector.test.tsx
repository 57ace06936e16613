import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelElement } from "../../labels/types";
import { useDesignerStore } from "../designerStore";
import { type StartingKind, startingElement } from "../palette/startingElements";
import { Inspector } from "./Inspector";

const store = () => useDesignerStore.getState();
const size = { ...LABEL_SIZE_PRESETS[0] };

function load(elements: unknown[], selected: string | null = null) {
  store().loadTemplate({ size, elements: elements as LabelElement[] });
  useDesignerStore.setState({ snapToGrid: true, selectedElementId: selected });
}

const el = (kind: StartingKind, id: string, over: Record<string, unknown> = {}) =>
  ({ ...startingElement(kind, size), id, ...over }) as LabelElement;

const stored = (id: string) => store().elements.find((e) => e.id === id) as unknown as Record<string, unknown>;

beforeEach(() => load([]));

describe("Inspector tabs", () => {
  it("starts on Properties on every visit, with the layer count", async () => {
    load([el("text", "a"), el("box", "b")]);
    const { unmount } = render(<Inspector />);
    const props = screen.getByRole("tab", { name: "Properties" });
    const layers = screen.getByRole("tab", { name: "Layers (2)" });
    expect(props).toHaveAttribute("aria-selected", "true");
    expect(screen.getByText("Select an element on canvas to adjust its properties.")).toBeInTheDocument();
    await userEvent.click(layers);
    expect(layers).toHaveAttribute("aria-selected", "true");
    expect(layers).toHaveClass("inspector-tab-active");
    unmount();
    render(<Inspector />);
    expect(screen.getByRole("tab", { name: "Properties" })).toHaveAttribute("aria-selected", "true");
  });

  it("an id no longer in the list shows the empty text", () => {
    load([el("text", "a")], "gone");
    render(<Inspector />);
    expect(screen.getByText("Select an element on canvas to adjust its properties.")).toBeInTheDocument();
  });
});

describe("Properties", () => {
  it.each([
    ["text", "Text Settings", ["X (mm)", "Y (mm)", "Text Content", "Typeface", "Font Size", "Bold Multiplier (Double Dot)", "Rotation (°)"]],
    ["barcode", "Barcode Settings", ["X (mm)", "Y (mm)", "Barcode Value", "Symbology", "Height (mm)", "Show Human-Readable Value", "Rotation (°)"]],
    ["qrcode", "Qrcode Settings", ["X (mm)", "Y (mm)", "QR Content (URL or Text)", "Size (mm)", "Error Recovery", "Rotation (°)"]],
    ["line", "Line Settings", ["X (mm)", "Y (mm)", "Length (mm)", "Thickness (px)", "Rotation (°)"]],
    ["box", "Box Settings", ["X (mm)", "Y (mm)", "Width (mm)", "Height (mm)", "Border (px)", "Rotation (°)"]],
  ] as const)("%s shows its header and fields", (kind, header, labels) => {
    load([el(kind, "e")], "e");
    render(<Inspector />);
    expect(screen.getByRole("heading", { name: header })).toBeInTheDocument();
    for (const label of labels) expect(screen.getByLabelText(label)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Bring to Front" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Send to Back" })).toBeInTheDocument();
  });

  it.each([
    ["x", "X (mm)", "4.0"],
    ["y", "Y (mm)", "16.0"],
    ["height", "Height (mm)", "12"],
    ["rotation", "Rotation (°)", "0"],
  ])("shows the stored %s as %j", (_key, label, shown) => {
    load([el("barcode", "e")], "e");
    render(<Inspector />);
    expect(screen.getByLabelText(label)).toHaveValue(Number(shown));
    expect((screen.getByLabelText(label) as HTMLInputElement).value).toBe(shown);
  });

  it("offers the drop-down options exactly", () => {
    load([el("text", "t"), el("barcode", "b"), el("qrcode", "q")], "t");
    const { rerender } = render(<Inspector />);
    const texts = (label: string) => within(screen.getByLabelText(label)).getAllByRole("option").map((o) => [o.getAttribute("value"), o.textContent]);
    expect(texts("Font Size")).toEqual([
      ["1", "1 (Micro - 8×12 dots)"],
      ["2", "2 (Small - 12×20 dots)"],
      ["3", "3 (Medium - 16×24 dots)"],
      ["4", "4 (Large - 24×32 dots)"],
      ["5", "5 (Extra Large - 32×48 dots)"],
    ]);
    act(() => store().setSelectedElement("b"));
    rerender(<Inspector />);
    expect(texts("Symbology")).toEqual([
      ["CODE128", "Code 128 (Alphanumeric)"],
      ["CODE39", "Code 39"],
      ["EAN13", "EAN-13 (Retail)"],
      ["EAN8", "EAN-8"],
      ["UPC-A", "UPC-A"],
      ["ITF", "Interleaved 2 of 5"],
      ["CODABAR", "Codabar"],
      ["ITF14", "ITF-14 (Carton)"],
      ["GS1-128", "GS1-128 (SSCC, GTIN)"],
      ["DATAMATRIX", "Data Matrix"],
      ["GS1-DATAMATRIX", "GS1 Data Matrix"],
      ["PDF417", "PDF417"],
      ["AZTEC", "Aztec"],
      ["MAXICODE", "MaxiCode (UPS)"],
    ]);
    act(() => store().setSelectedElement("q"));
    rerender(<Inspector />);
    expect(texts("Error Recovery")).toEqual([
      ["L", "L (7% Recovery)"],
      ["M", "M (15% Recovery - Standard)"],
      ["Q", "Q (25% Recovery)"],
      ["H", "H (30% Recovery - High)"],
    ]);
  });

  it("each keystroke is one undo step", async () => {
    load([el("text", "t", { content: "" })], "t");
    render(<Inspector />);
    await userEvent.type(screen.getByLabelText("Text Content"), "abc");
    expect(stored("t").content).toBe("abc");
    expect(store().historyIndex).toBe(3);
    act(() => {
      store().undo();
      store().undo();
      store().undo();
    });
    expect(stored("t").content).toBe("");
    expect(store().canUndo).toBe(false);
  });

  it.each([
    // kind, field label, typed, stored key, stored value, shown afterwards
    ["barcode", "Height (mm)", "0", "height", 10, "10"],
    ["barcode", "Height (mm)", "1e400", "height", 10, null],
    ["line", "Thickness (px)", "0", "thickness", 1, "1"],
    ["box", "Border (px)", "2.7", "thickness", 2, "2"],
    ["text", "Rotation (°)", "45", "rotation", 45, "45"],
    ["text", "Rotation (°)", "-90", "rotation", -90, "-90"],
    ["text", "Rotation (°)", "0", "rotation", 0, "0"],
    ["qrcode", "Size (mm)", "100", "size", 100, "100"],
    ["box", "Width (mm)", "25.5", "width", 25.5, "25.5"],
    ["line", "X (mm)", "0", "x", 0, "0"],
    // Kept as typed with snapping on: only gestures snap.
    ["line", "X (mm)", "7", "x", 7, "7"],
    ["line", "Y (mm)", "5", "y", 5, "5"],
    ["box", "Corner Radius (mm)", "1.5", "radius", 1.5, "1.5"],
  ] as const)("%s %s: typing %j stores %s = %s", async (kind, label, typed, key, value, shown) => {
    load([el(kind, "e")], "e");
    render(<Inspector />);
    const input = screen.getByLabelText(label) as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, typed);
    expect(stored("e")[key]).toBe(value);
    if (shown !== null) expect(input.value).toBe(shown);
  });

  it("a position typed digit by digit with snapping on is stored as typed", async () => {
    load([el("line", "e")], "e");
    expect(store().snapToGrid).toBe(true);
    render(<Inspector />);
    const input = screen.getByLabelText("X (mm)") as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, "13.3");
    expect(stored("e").x).toBe(13.3);
    await userEvent.tab();
    expect(input.value).toBe("13.3");
  });

  it("keeps a half-typed number usable and shows the stored value on leaving", async () => {
    load([el("box", "e")], "e");
    useDesignerStore.setState({ snapToGrid: false });
    render(<Inspector />);
    const input = screen.getByLabelText("X (mm)") as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, "-2.5");
    expect(stored("e").x).toBe(-2.5);
    await userEvent.tab();
    expect(input.value).toBe("-2.5");
    await userEvent.clear(screen.getByLabelText("Width (mm)"));
    await userEvent.tab();
    expect(stored("e").width).toBe(10);
    expect((screen.getByLabelText("Width (mm)") as HTMLInputElement).value).toBe("10.0");
  });

  it("an undo while a field is focused shows the restored value", async () => {
    load([el("box", "e")], "e");
    useDesignerStore.setState({ snapToGrid: false });
    render(<Inspector />);
    const input = screen.getByLabelText("Height (mm)") as HTMLInputElement;
    await userEvent.clear(input);
    await userEvent.type(input, "20");
    act(() => {
      store().undo();
      store().undo();
    });
    await screen.findByDisplayValue("10.0");
    expect(document.activeElement).toBe(input);
  });

  it("check boxes and drop-downs store on each change", async () => {
    load([el("barcode", "b", { content: "ABC" })], "b");
    render(<Inspector />);
    await userEvent.click(screen.getByLabelText("Show Human-Readable Value"));
    expect(stored("b").showText).toBe(false);
    await userEvent.selectOptions(screen.getByLabelText("Symbology"), "EAN13");
    expect(stored("b")).toMatchObject({ barcodeType: "EAN13", content: "ABC" });
    expect(store().historyIndex).toBe(2);
  });

  it("says under a barcode's value why the printer would skip it, and follows each change", () => {
    load([el("barcode", "a"), el("text", "t"), el("barcode", "b", { barcodeType: "EAN13", content: "12345" })], "b");
    render(<Inspector />);
    const note = () => screen.queryByTestId("barcode-content-note");
    const value = (content: string) => fireEvent.change(screen.getByLabelText("Barcode Value"), { target: { value: content } });
    const symbology = (type: string) => fireEvent.change(screen.getByLabelText("Symbology"), { target: { value: type } });
    expect(note()).toHaveTextContent("Barcode 2 (EAN-13) needs 12 or 13 digits; the printer will skip it");

    value("123456789012");
    expect(stored("b").content).toBe("123456789012");
    expect(note()).toBeNull();

    symbology("ITF");
    expect(note()).toBeNull();
    value("1234567890123");
    expect(note()).toHaveTextContent("Barcode 2 (Interleaved 2 of 5) needs an even number of digits; the printer will skip it");
    value("");
    expect(note()).toHaveTextContent("Barcode 2 (Interleaved 2 of 5) has no content; the printer will skip it");
    value("{{SKU}}");
    expect(note()).toBeNull();

    // Only the selected barcode's own problem is shown.
    act(() => store().updateElement("a", { content: "" }));
    expect(note()).toBeNull();
    act(() => store().setSelectedElement("a"));
    expect(note()).toHaveTextContent("Barcode 1 (Code 128) has no content; the printer will skip it");
  });

  it("shows a wrong check digit or GS1 string as an error in words, and MaxiCode's fixed size", () => {
    load([el("barcode", "b", { barcodeType: "EAN13", content: "4006381333932" })], "b");
    render(<Inspector />);
    const note = () => screen.queryByTestId("barcode-content-note");
    const value = (content: string) => fireEvent.change(screen.getByLabelText("Barcode Value"), { target: { value: content } });
    const symbology = (type: string) => fireEvent.change(screen.getByLabelText("Symbology"), { target: { value: type } });
    expect(screen.getByRole("alert")).toHaveTextContent("EAN-13 check digit should be 1, not 2: 4006381333931");
    value("4006381333931");
    expect(note()).toBeNull();

    symbology("GS1-128");
    value("(01)09501101530004(10)AB-123");
    expect(screen.getByRole("alert")).toHaveTextContent("(01) check digit should be 3, not 4");
    value("(01)09501101530003(17)271301");
    expect(note()).toHaveTextContent("(17) 271301 is not a date (YYMMDD)");
    value("(01)09501101530003(17)270100");
    expect(note()).toBeNull();

    symbology("CODE128");
    value("Łódź");
    expect(note()).toHaveTextContent('Barcode 1 (Code 128) cannot carry "Ł", "ź": it would scan as other characters');
    expect(screen.queryByRole("alert")).toBeNull();

    symbology("MAXICODE");
    expect(screen.getByTestId("maxicode-size-note")).toHaveTextContent("MaxiCode prints at its fixed size of about 28 × 27 mm, not at the frame's");
    act(() => store().updateElement("b", { width: 28, height: 27 }));
    expect(screen.queryByTestId("maxicode-size-note")).toBeNull();
  });

  it("delete and stacking buttons call the store", async () => {
    load([el("text", "a"), el("box", "b"), el("line", "c")], "b");
    render(<Inspector />);
    await userEvent.click(screen.getByRole("button", { name: "Bring to Front" }));
    expect(store().elements.map((e) => e.id)).toEqual(["a", "c", "b"]);
    await userEvent.click(screen.getByRole("button", { name: "Send to Back" }));
    expect(store().elements.map((e) => e.id)).toEqual(["b", "a", "c"]);
    await userEvent.click(screen.getByTitle("Delete element"));
    expect(store().elements.map((e) => e.id)).toEqual(["a", "c"]);
    expect(screen.getByText("Select an element on canvas to adjust its properties.")).toBeInTheDocument();
  });
});

describe("Layers", () => {
  async function openLayers() {
    render(<Inspector />);
    await userEvent.click(screen.getByRole("tab", { name: /^Layers/ }));
  }
  const rows = () => screen.getAllByRole("listitem");

  it("without elements shows its empty text", async () => {
    await openLayers();
    expect(screen.getByText("No elements on canvas.")).toBeInTheDocument();
  });

  it("lists bottom-most first with labels, and marks the selected row", async () => {
    load(
      [
        el("box", "b", { width: 54, height: 36 }),
        el("text", "t", { content: "" }),
        el("barcode", "c", { content: "" }),
        el("qrcode", "q", { content: "hi" }),
        el("line", "l", { width: 95.6 }),
      ],
      "c",
    );
    await openLayers();
    expect(rows().map((r) => r.textContent)).toEqual(["Box 54×36mm", "Text", "CODE128: ", "QR: hi", "Line 95.6mm"]);
    expect(rows()[2]).toHaveClass("layer-row-selected");
    expect(rows().filter((r) => r.classList.contains("layer-row-selected"))).toHaveLength(1);
  });

  it("a row click selects; its buttons act without selecting", async () => {
    load([el("text", "a"), el("box", "b"), el("line", "c")]);
    await openLayers();
    await userEvent.click(within(rows()[0]).getByTitle("Bring Forward"));
    expect(store().elements.map((e) => e.id)).toEqual(["b", "c", "a"]);
    expect(store().selectedElementId).toBeNull();
    await userEvent.click(within(rows()[2]).getByTitle("Send Backward"));
    expect(store().elements.map((e) => e.id)).toEqual(["a", "b", "c"]);
    expect(store().selectedElementId).toBeNull();
    await userEvent.click(rows()[1]);
    expect(store().selectedElementId).toBe("b");
    await userEvent.click(within(rows()[0]).getByTitle("Delete"));
    expect(store().elements.map((e) => e.id)).toEqual(["b", "c"]);
    expect(store().selectedElementId).toBe("b");
    expect(screen.getByRole("tab", { name: "Layers (2)" })).toBeInTheDocument();
  });
});

describe("several selected", () => {
  it("Shift+click on rows adds; the rows are marked; Bring Forward on one of them moves them all", async () => {
    load([el("text", "a"), el("box", "b"), el("line", "c"), el("box", "d")]);
    render(<Inspector />);
    await userEvent.click(screen.getByRole("tab", { name: /^Layers/ }));
    const rows = () => screen.getAllByRole("listitem");
    await userEvent.click(rows()[0]);
    fireEvent.click(rows()[2], { shiftKey: true });
    expect(store().selectedIds).toEqual(["a", "c"]);
    expect(rows().filter((r) => r.classList.contains("layer-row-selected")).map((r) => r.textContent)).toHaveLength(2);
    await userEvent.click(within(rows()[0]).getByTitle("Bring Forward"));
    expect(store().elements.map((e) => e.id)).toEqual(["b", "d", "a", "c"]);
    await userEvent.click(within(rows()[1]).getByTitle("Bring Forward"));
    expect(store().elements.map((e) => e.id)).toEqual(["b", "a", "c", "d"]);
  });

  it("the Properties tab shows the count and the shared fields, and sets each in one step", async () => {
    load([el("text", "a", { x: 4 }), el("text", "b", { x: 10 }), el("box", "c", { x: 4 })]);
    act(() => store().selectElements(["a", "b"]));
    render(<Inspector />);
    expect(screen.getByText("2 elements selected")).toBeInTheDocument();
    expect((screen.getByLabelText("X (mm)") as HTMLInputElement).value).toBe("");
    expect((screen.getByLabelText("Y (mm)") as HTMLInputElement).value).toBe("4.0");
    expect(screen.getByLabelText("Font Size")).toBeInTheDocument();
    const steps = store().history.length;
    fireEvent.change(screen.getByLabelText("Font Size"), { target: { value: "5" } });
    expect(store().elements.map((e) => (e as { fontSize?: string }).fontSize)).toEqual(["5", "5", undefined]);
    expect(store().history.length).toBe(steps + 1);
    fireEvent.change(screen.getByLabelText("X (mm)"), { target: { value: "7.3" } });
    expect(store().elements.map((e) => e.x)).toEqual([7.3, 7.3, 4]);

    act(() => store().selectElements(["a", "c"]));
    expect(screen.getByText("2 elements selected")).toBeInTheDocument();
    expect(screen.queryByLabelText("Font Size")).toBeNull();
    expect(screen.getByLabelText("Rotation (°)")).toBeInTheDocument();
    await userEvent.click(screen.getByTitle("Delete elements"));
    expect(store().elements.map((e) => e.id)).toEqual(["b"]);
  });
});

describe("odd records", () => {
  const odd = [
    { id: "n", type: "text" },
    { id: "w", type: "barcode", content: { a: 1 }, barcodeType: 7, width: "x", height: null, showText: "yes" },
    { id: "q", type: "qrcode", size: Number.NaN, content: null, errorCorrection: "Z" },
    { id: "u", type: "circle", x: "1" },
    { id: "f", type: "text", fontSize: 3, content: "multi\nline", rotation: "90" },
    { type: "box" },
  ];

  it.each(odd.filter((o) => o.id).map((o) => [o.id!, o]))("inspector survives %s", async (id) => {
    load(odd, id);
    render(<Inspector />);
    expect(screen.getAllByRole("heading").length).toBe(1);
    await userEvent.click(screen.getByRole("tab", { name: /^Layers/ }));
    expect(screen.getAllByRole("listitem")).toHaveLength(odd.length);
  });

  it("a list holding no record at all still draws", async () => {
    load([null, 5, el("text", "a")], "a");
    render(<Inspector />);
    expect(screen.getByRole("heading", { name: "Text Settings" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("tab", { name: /^Layers/ }));
    expect(screen.getAllByRole("listitem")).toHaveLength(3);
  });

  it("a stored fontSize number shows its option", () => {
    load(odd, "f");
    render(<Inspector />);
    expect(screen.getByLabelText("Font Size")).toHaveValue("3");
  });
});

describe("an image element", () => {
  const picture = (over: Record<string, unknown> = {}) =>
    ({
      id: "p",
      type: "image",
      x: 2,
      y: 2,
      rotation: 0,
      width: 30,
      height: 20,
      data: "data:image/png;base64,AAAA",
      dither: "threshold",
      threshold: 128,
      invert: false,
      ...over,
    }) as LabelElement;

  it("shows its size, dither, threshold and invert, and the original beside the dots", () => {
    load([picture()], "p");
    render(<Inspector />);
    expect(screen.getByRole("heading", { name: "Image Settings" })).toBeInTheDocument();
    for (const label of ["X (mm)", "Y (mm)", "Width (mm)", "Height (mm)", "Dither", "Threshold (0–255)", "Threshold slider", "Invert (white on black)", "Rotation (°)"]) {
      expect(screen.getByLabelText(label)).toBeInTheDocument();
    }
    expect(within(screen.getByLabelText("Dither")).getAllByRole("option").map((o) => o.getAttribute("value"))).toEqual(["threshold", "diffusion"]);
    expect(screen.getByRole("img", { name: "Original picture" })).toHaveAttribute("src", "data:image/png;base64,AAAA");
    expect(screen.getByLabelText("Printed dots")).toBeInTheDocument();
  });

  it("a moving slider follows without history steps; letting go records one", () => {
    load([picture()], "p");
    render(<Inspector />);
    const slider = screen.getByLabelText("Threshold slider");
    const steps = store().history.length;
    for (const v of ["120", "110", "100"]) fireEvent.change(slider, { target: { value: v } });
    expect(stored("p").threshold).toBe(100);
    expect(store().history.length).toBe(steps);
    fireEvent.pointerUp(slider);
    expect(store().history.length).toBe(steps + 1);
    expect((screen.getByLabelText("Threshold (0–255)") as HTMLInputElement).value).toBe("100");
    act(() => store().undo());
    expect(stored("p").threshold).toBe(128);
  });

  it.each([
    ["300", 255],
    ["-5", 0],
    ["0", 0],
    ["99.6", 100],
  ])("a typed threshold %s is stored as %i", (typed, expected) => {
    load([picture()], "p");
    render(<Inspector />);
    fireEvent.change(screen.getByLabelText("Threshold (0–255)"), { target: { value: typed } });
    expect(stored("p").threshold).toBe(expected);
  });

  it("dither and invert store on change", async () => {
    load([picture()], "p");
    render(<Inspector />);
    await userEvent.selectOptions(screen.getByLabelText("Dither"), "diffusion");
    await userEvent.click(screen.getByLabelText("Invert (white on black)"));
    expect(stored("p")).toMatchObject({ dither: "diffusion", invert: true });
  });
});
