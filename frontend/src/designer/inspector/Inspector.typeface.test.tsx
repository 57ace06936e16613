import { act, cleanup, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FontFamily } from "../../bridge/types";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelElement } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDesignerStore } from "../designerStore";
import { startingElement } from "../palette/startingElements";
import { loadFontList, resetFontList } from "../typeface/fontList";
import { Inspector } from "./Inspector";

const store = () => useDesignerStore.getState();
const size = { ...LABEL_SIZE_PRESETS[0] };
const HOST_FONTS: FontFamily[] = [
  { family: "DejaVu Sans", bundled: true },
  { family: "Work Sans", bundled: true },
  { family: "Liberation Serif", bundled: false },
  { family: "Noto Sans", bundled: false },
];

function load(over: Record<string, unknown> = {}) {
  const text = { ...startingElement("text", size), id: "t", content: "Größe", ...over } as LabelElement;
  store().loadTemplate({ size, elements: [text] });
  useDesignerStore.setState({ snapToGrid: false, selectedElementId: "t" });
}

const stored = () => store().elements.find((e) => e.id === "t") as unknown as Record<string, unknown>;
const optionTexts = () => within(screen.getByLabelText("Typeface")).getAllByRole("option").map((o) => o.textContent);

/** The host answers with `fonts`; resolves once the inspector can have seen it. */
async function hostHas(fonts: FontFamily[]) {
  resetFontList();
  let answered: () => void = () => undefined;
  const seen = new Promise<void>((r) => (answered = r));
  loadFontList(async () => {
    queueMicrotask(answered);
    return fonts;
  });
  await seen;
}

beforeEach(async () => {
  await hostHas(HOST_FONTS);
});

afterEach(() => {
  cleanup();
  resetFontList();
  vi.restoreAllMocks();
});

describe("Typeface field", () => {
  it("offers the printer's fonts first, then the host's families in its order, each in its own face", () => {
    load();
    render(<Inspector />);
    expect(optionTexts()).toEqual(["Printer font", "DejaVu Sans", "Work Sans", "Liberation Serif", "Noto Sans"]);
    expect(screen.getByLabelText("Typeface")).toHaveValue("printer");
    const option = (name: string) => within(screen.getByLabelText("Typeface")).getByRole("option", { name }) as HTMLOptionElement;
    expect(option("Work Sans").style.fontFamily).toMatch(/^"Work Sans", "Tarvik DejaVu Sans"/);
    expect(option("Liberation Serif").style.fontFamily).toMatch(/^"Liberation Serif"/);
    // The bundled DejaVu Sans is the very file the host draws with, under the studio's own name.
    expect(option("DejaVu Sans").style.fontFamily).toMatch(/^"Tarvik DejaVu Sans"/);
  });

  it("choosing a typeface swaps the printer's sizes for points, style, alignment and box; Printer font brings them back", async () => {
    load({ bold: true });
    render(<Inspector />);
    await userEvent.selectOptions(screen.getByLabelText("Typeface"), "Noto Sans");
    expect(stored().fontFamily).toBe("Noto Sans");
    expect(screen.queryByLabelText("Font Size")).toBeNull();
    expect(screen.queryByLabelText("Bold Multiplier (Double Dot)")).toBeNull();
    expect(screen.getByLabelText("Size (pt)")).toHaveValue(10);
    expect(screen.getByLabelText("Bold")).toBeChecked();
    expect(screen.getByLabelText("Italic")).not.toBeChecked();
    expect(screen.getByLabelText("Width (mm)")).toHaveValue(40);
    expect(screen.getByLabelText("Height (mm)")).toHaveValue(8);
    expect(screen.getByRole("button", { name: "Align left" })).toHaveAttribute("aria-pressed", "true");

    await userEvent.selectOptions(screen.getByLabelText("Typeface"), "printer");
    expect(screen.getByLabelText("Font Size")).toHaveValue("3");
    expect(screen.getByLabelText("Bold Multiplier (Double Dot)")).toBeChecked();
    // Back to the very record a printer-font text always had.
    expect(JSON.parse(JSON.stringify(stored()))).not.toHaveProperty("fontFamily");
    act(() => store().undo());
    expect(stored().fontFamily).toBe("Noto Sans");
  });

  it.each([
    ["Size (pt)", "14", "fontSizePt", 14],
    ["Size (pt)", "7.5", "fontSizePt", 7.5],
    ["Size (pt)", "0", "fontSizePt", 10],
    ["Width (mm)", "25.5", "width", 25.5],
    ["Height (mm)", "0", "height", 10],
  ] as const)("%s: typing %j stores %s = %s", async (label, typed, key, value) => {
    load({ fontFamily: "Work Sans" });
    render(<Inspector />);
    const input = screen.getByLabelText(label);
    await userEvent.clear(input);
    await userEvent.type(input, typed);
    expect(stored()[key]).toBe(value);
  });

  it("alignment and style store on each click, one undo step each", async () => {
    load({ fontFamily: "Work Sans" });
    render(<Inspector />);
    await userEvent.click(screen.getByRole("button", { name: "Align centre" }));
    expect(stored().align).toBe("center");
    expect(screen.getByRole("button", { name: "Align centre" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: "Align left" })).toHaveAttribute("aria-pressed", "false");
    await userEvent.click(screen.getByRole("button", { name: "Align right" }));
    await userEvent.click(screen.getByLabelText("Italic"));
    expect(stored()).toMatchObject({ align: "right", italic: true });
    expect(store().historyIndex).toBe(3);
  });

  it("an alignment the host does not know shows as left", () => {
    load({ fontFamily: "Work Sans", align: "justify" });
    render(<Inspector />);
    expect(screen.getByRole("button", { name: "Align left" })).toHaveAttribute("aria-pressed", "true");
  });
});

describe("a typeface this machine lacks", () => {
  const NOTE = "“Foo Sans” is not installed here; it prints in DejaVu Sans.";

  it("is kept as chosen, listed, and the note says what it prints in", () => {
    load({ fontFamily: "Foo Sans" });
    render(<Inspector />);
    expect(screen.getByLabelText("Typeface")).toHaveValue("Foo Sans");
    expect(optionTexts()).toEqual(["Printer font", "Foo Sans", "DejaVu Sans", "Work Sans", "Liberation Serif", "Noto Sans"]);
    expect(screen.getByTestId("missing-font-note")).toHaveTextContent(NOTE);
    expect(stored().fontFamily).toBe("Foo Sans");
  });

  it.each([
    ["an installed family", "Noto Sans"],
    ["a bundled family", "DejaVu Sans"],
  ])("no note for %s", (_what, family) => {
    load({ fontFamily: family });
    render(<Inspector />);
    expect(screen.queryByTestId("missing-font-note")).toBeNull();
  });

  it("no note while the host has not answered, nor when it cannot list its fonts", async () => {
    resetFontList();
    let fail: (why: string) => void = () => undefined;
    loadFontList(() => new Promise<FontFamily[]>((_resolve, reject) => (fail = reject)));
    load({ fontFamily: "Foo Sans" });
    render(<Inspector />);
    expect(screen.queryByTestId("missing-font-note")).toBeNull();
    // The bundled faces are offered meanwhile.
    expect(optionTexts()).toEqual(["Printer font", "Foo Sans", "DejaVu Sans", "Work Sans"]);
    await act(async () => fail("unknown command"));
    expect(screen.queryByTestId("missing-font-note")).toBeNull();
  });
});

describe("the host's font list", () => {
  it("is asked once per session, whatever is shown and redrawn", async () => {
    resetFontList();
    const listFonts = vi.fn(async () => HOST_FONTS);
    usePrinterStore.setState({ listFonts });
    load({ fontFamily: "Work Sans" });
    const { unmount } = await act(async () => render(<Inspector />));
    await screen.findByRole("option", { name: "Noto Sans" });
    await userEvent.click(screen.getByRole("button", { name: "Align right" }));
    unmount();
    render(<Inspector />);
    expect(listFonts).toHaveBeenCalledTimes(1);
  });
});
