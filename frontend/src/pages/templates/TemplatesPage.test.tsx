import { fireEvent, waitFor, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { useDesignerStore } from "../../designer/designerStore";
import { useDesignOrigin } from "../../designer/draft/designOrigin";
import { useReplacedToast } from "../../designer/draft/replaceDesign";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import type { SavedLabel } from "../../stores/savedLabel";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { TemplatesPage } from "./TemplatesPage";

vi.setConfig({ testTimeout: 30_000 });

function showPage() {
  return render(
    <MemoryRouter initialEntries={["/templates"]}>
      <Routes>
        <Route path="/templates" element={<TemplatesPage />} />
        <Route path="/designer" element={<p>designer page</p>} />
      </Routes>
    </MemoryRouter>,
  );
}

const savedTab = () => screen.getByRole("tab", { name: /My Saved Labels/ });
const templatesTab = () => screen.getByRole("tab", { name: /Preset Templates/ });
const cardTitles = () => screen.queryAllByRole("article").map((a) => within(a).getByRole("heading").textContent);

beforeEach(() => {
  useSavedLabelStore.setState({ savedLabels: savedLabelSeed() });
  useDesignerStore.getState().loadTemplate({ size: { ...LABEL_SIZE_PRESETS[0] }, elements: [] });
});

describe("Template & Label Library", () => {
  test("category and search are shared by both tabs; a search without match shows the empty panel while the badge counts all", () => {
    showPage();
    expect(savedTab()).toHaveAttribute("aria-selected", "true");
    expect(savedTab()).toHaveTextContent("2");
    fireEvent.click(templatesTab());
    expect(templatesTab()).toHaveTextContent("12");
    fireEvent.click(screen.getByRole("button", { name: "Medical & Lab" }));
    expect(cardTitles()).toEqual(["Medical & Lab Specimen Tube Tag"]);
    fireEvent.change(screen.getByPlaceholderText("Search templates..."), { target: { value: "pallet" } });
    expect(cardTitles()).toEqual([]);
    expect(screen.queryByText("No saved labels found")).toBeNull();

    fireEvent.click(savedTab());
    expect(screen.getByPlaceholderText("Search saved labels...")).toHaveValue("pallet");
    expect(cardTitles()).toEqual(["Pallet Tracking Shipping Label"]);
    fireEvent.change(screen.getByPlaceholderText("Search saved labels..."), { target: { value: "nothing like it" } });
    expect(screen.getByText("No saved labels found")).toBeInTheDocument();
    expect(savedTab()).toHaveTextContent("2");

    fireEvent.click(templatesTab());
    expect(screen.getByRole("button", { name: "Medical & Lab" })).toHaveAttribute("aria-pressed", "true");
  });

  test("delete asks first and does nothing on no; duplicate puts the copy first with a notice", async () => {
    showPage();
    const confirm = vi.spyOn(window, "confirm").mockReturnValue(false);
    const pallet = screen.getByRole("article", { name: "Pallet Tracking Shipping Label" });
    fireEvent.click(within(pallet).getByRole("button", { name: "Delete" }));
    expect(confirm).toHaveBeenCalledWith('Delete saved label "Pallet Tracking Shipping Label"?');
    expect(cardTitles()).toHaveLength(2);
    expect(screen.queryByRole("status")).toBeNull();

    fireEvent.click(within(pallet).getByRole("button", { name: "Duplicate" }));
    expect(cardTitles()[0]).toBe("Pallet Tracking Shipping Label (Copy)");
    // The notice waits for the write to be kept.
    expect(await screen.findByRole("status")).toHaveTextContent('Duplicated "Pallet Tracking Shipping Label"');
    expect(savedTab()).toHaveTextContent("3");

    confirm.mockReturnValue(true);
    fireEvent.click(within(screen.getAllByRole("article")[0]).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent('Deleted "Pallet Tracking Shipping Label (Copy)"'));
    expect(cardTitles()).toEqual(["Tarvik Brand Product Tag", "Pallet Tracking Shipping Label"]);
  });

  test("Use Template opens an exact copy, nothing selected; one Undo brings the earlier design back", () => {
    const earlier = { name: "Custom", width: 30, height: 20 };
    useDesignerStore.getState().loadTemplate({ size: earlier, elements: [{ id: "mine", type: "box", x: 1, y: 1, width: 4, height: 4, thickness: 1 }] as never });
    showPage();
    fireEvent.click(templatesTab());
    const card = screen.getByRole("article", { name: "Retail SKU & Barcode" });
    fireEvent.click(within(card).getByRole("button", { name: /Use Template/ }));
    expect(screen.getByText("designer page")).toBeInTheDocument();
    const loaded = useDesignerStore.getState();
    expect(loaded.elements.map((e) => [e.id, e.x, e.y])[0]).toEqual(["title", 4, 3]);
    expect(loaded.selectedElementId).toBeNull();
    expect(useReplacedToast.getState().toast?.text).toBe('Template "Retail SKU & Barcode" replaced your design');
    loaded.undo();
    expect(useDesignerStore.getState().elements.map((e) => e.id)).toEqual(["mine"]);
    expect(useDesignerStore.getState().labelSize).toEqual(earlier);
  });

  test("Edit on a saved label gives new ids and snapped positions", () => {
    const odd: SavedLabel = {
      ...savedLabelSeed()[0],
      id: "odd",
      name: "Odd places",
      elements: [{ id: "e", type: "box", x: 5, y: 5, width: 4, height: 4, thickness: 1 }],
    };
    useSavedLabelStore.setState({ savedLabels: [odd] });
    showPage();
    fireEvent.click(within(screen.getByRole("article", { name: "Odd places" })).getByRole("button", { name: "Edit" }));
    expect(screen.getByText("designer page")).toBeInTheDocument();
    const [el] = useDesignerStore.getState().elements;
    expect([el.x, el.y]).toEqual([6, 6]);
    expect(el.id).not.toBe("e");
    expect(useDesignerStore.getState().canUndo).toBe(true);
    // The draft remembers which saved label the design came from.
    expect(useDesignOrigin.getState().labelId).toBe("odd");
  });

  test("a library holding broken entries still shows and edits the good ones, and counts every entry", async () => {
    const good = savedLabelSeed()[1];
    const broken = [null, 7, { id: "no-size", name: "No size", elements: [] }, { id: "x", name: 3, size: { width: 20, height: 10 }, elements: [null] }];
    useSavedLabelStore.setState({ savedLabels: [...broken, good] as unknown as SavedLabel[] });
    showPage();
    expect(cardTitles()).toEqual(["Untitled label", "Pallet Tracking Shipping Label"]);
    // The badge counts what is stored, as the sidebar does.
    expect(savedTab()).toHaveTextContent("5");
    fireEvent.change(screen.getByPlaceholderText("Search saved labels..."), { target: { value: "custom" } });
    expect(cardTitles()).toEqual(["Untitled label"]);
    fireEvent.click(within(screen.getByRole("article", { name: "Untitled label" })).getByRole("button", { name: "Duplicate" }));
    expect(await screen.findByRole("status")).toHaveTextContent('Duplicated "Untitled label"');
  });
});
