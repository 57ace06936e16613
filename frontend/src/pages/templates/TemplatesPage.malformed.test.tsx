import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { describe, expect, it, vi } from "vitest";
import { useDesignerStore } from "../../designer/designerStore";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import type { SavedLabel } from "../../stores/savedLabel";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { settle } from "../../test/fakeHost";
import { MALFORMED_ENTRIES } from "../../test/malformedEntries";
import { LIBRARY_CARDS_AT_ONCE, TemplatesPage } from "./TemplatesPage";

function showWith(entries: unknown[]) {
  useSavedLabelStore.setState({ savedLabels: entries as SavedLabel[] });
  render(
    <MemoryRouter initialEntries={["/templates"]}>
      <Routes>
        <Route path="/templates" element={<TemplatesPage />} />
        <Route path="/designer" element={<p>designer page</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

// Plain selectors: role queries over thousands of cards take minutes in jsdom.
const cards = () => Array.from(document.querySelectorAll<HTMLElement>("article.library-card"));
const badge = () => document.querySelector(".library-tab-count")?.textContent;
const good = savedLabelSeed()[1];

// Element shapes the designer's import and "Save" keep, inside an otherwise good label.
const ODD_ELEMENTS: readonly (readonly [string, unknown])[] = [
  ["a numeric fontSize", { id: "a", type: "text", x: 1, y: 1, content: "A", fontSize: 3, bold: false, width: 20, height: 5 }],
  ["a text without width and height", { id: "b", type: "text", x: 1, y: 1, content: "B", fontSize: "2", bold: false }],
  ["rotation null and no x", { id: "c", type: "box", y: 1, width: 5, height: 5, thickness: 1, rotation: null }],
  ["an element that is null", null],
  ["an element of no known kind", { id: "e", type: "ellipse", x: "a", y: {} }],
];

describe("the library with stored entries of any shape", { timeout: 60_000 }, () => {
  it.each(MALFORMED_ENTRIES)("%s: the badge counts it, the good label draws and every action works", async (_name, bad) => {
    showWith([bad, good]);
    expect(badge()).toBe("2");
    const card = screen.getByRole("article", { name: good.name });
    vi.spyOn(window, "confirm").mockReturnValue(true);
    fireEvent.click(within(card).getByRole("button", { name: "Duplicate" }));
    fireEvent.click(within(card).getByRole("button", { name: "Export JSON" }));
    fireEvent.click(within(card).getByRole("button", { name: "Delete" }));
    await act(settle);
    expect(badge()).toBe("2");
    // Whatever else the entry drew as, each drawn card still opens in the designer.
    for (const drawn of cards()) {
      fireEvent.click(within(drawn).getByRole("button", { name: "Edit" }));
      expect(screen.getByText("designer page")).toBeInTheDocument();
    }
  });

  it.each(ODD_ELEMENTS)("a label holding %s draws and opens in the designer", (_name, element) => {
    showWith([{ ...good, id: "odd", name: "Odd", elements: [element, ...good.elements] }]);
    const card = screen.getByRole("article", { name: "Odd" });
    fireEvent.click(within(card).getByRole("button", { name: "Edit" }));
    expect(screen.getByText("designer page")).toBeInTheDocument();
    expect(useDesignerStore.getState().elements.length).toBeGreaterThanOrEqual(good.elements.length);
  });

  it("10 000 entries: the badge counts them all and the cards come a page at a time", () => {
    const entries = Array.from({ length: 10_000 }, (_, i) =>
      i % 2 === 0 ? { ...good, id: `l${i}` } : MALFORMED_ENTRIES[i % MALFORMED_ENTRIES.length][1],
    );
    showWith(entries);
    expect(badge()).toBe("10000");
    expect(cards()).toHaveLength(LIBRARY_CARDS_AT_ONCE);
    fireEvent.click(screen.getByText(/^Show more \(\d+ not shown\)$/));
    expect(cards()).toHaveLength(2 * LIBRARY_CARDS_AT_ONCE);
  });
});
