import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelElement } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { settle } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { useDesignerOutput } from "./useDesignerOutput";

function Page() {
  const { ribbonProps, dialogs } = useDesignerOutput();
  return (
    <>
      <button type="button" onClick={ribbonProps.onSave}>
        ribbon save
      </button>
      <button type="button" onClick={ribbonProps.onExport}>
        ribbon export
      </button>
      <button type="button" onClick={ribbonProps.onImport}>
        ribbon import
      </button>
      {dialogs}
    </>
  );
}

const box = (x: number, y: number): LabelElement => ({ id: `b${x}`, type: "box", x, y, width: 10, height: 10, thickness: 1, rotation: 0 });

let downloads: { name: string; blob: Blob }[];

beforeEach(() => {
  useDesignerStore.getState().loadTemplate({ size: { ...LABEL_SIZE_PRESETS[0] }, elements: [box(5, 5), box(3, 9)] });
  useDesignerStore.setState({ snapToGrid: true });
  useSavedLabelStore.setState({ savedLabels: [] });
  usePrinterStore.setState({ connectedDevice: null, discoveredDevices: [] });
  downloads = [];
  const blobs = new Map<string, Blob>();
  let n = 0;
  URL.createObjectURL = vi.fn((blob: Blob) => {
    const url = `blob:test/${n++}`;
    blobs.set(url, blob);
    return url;
  }) as never;
  URL.revokeObjectURL = vi.fn();
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push({ name: this.download, blob: blobs.get(this.getAttribute("href") ?? "")! });
  });
});

afterEach(() => {
  vi.useRealTimers();
});

vi.setConfig({ testTimeout: 30_000 });

async function save(name?: string) {
  fireEvent.click(screen.getByText("ribbon save"));
  await act(settle);
  const d = screen.getByRole("dialog", { name: "Save Label to Library" });
  const field = within(d).getByPlaceholderText("e.g. Summer Sale Price Tag") as HTMLInputElement;
  if (name !== undefined) fireEvent.change(field, { target: { value: name } });
  return { d, field };
}

describe("saving", () => {
  test("fills the dialog afresh each time; saving twice makes two entries; the toast names the label", async () => {
    render(<Page />, { wrapper: MemoryRouter });
    let { d, field } = await save();
    expect(field.value).toBe("Custom 58×40mm Label");
    expect(within(d).getByText("Dimensions: 58 × 40 mm • 2 element(s)")).toBeInTheDocument();
    fireEvent.change(field, { target: { value: "  Shelf  " } });
    fireEvent.click(within(d).getByRole("button", { name: "Save Label" }));
    await act(settle);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("status")).toHaveTextContent('Saved "Shelf" to Library!');

    ({ d, field } = await save());
    expect(field.value).toBe("Custom 58×40mm Label");
    fireEvent.click(within(d).getByRole("button", { name: "Save Label" }));
    const labels = useSavedLabelStore.getState().savedLabels;
    expect(labels.map((l) => l.name)).toEqual(["Custom 58×40mm Label", "Shelf"]);
    expect(labels[0].id).not.toBe(labels[1].id);
    expect(labels[1].elements).toEqual([box(5, 5), box(3, 9)]);
  });

  test("Save Label is off while the name is only white space", async () => {
    render(<Page />, { wrapper: MemoryRouter });
    const { d } = await save("  \t ");
    expect(within(d).getByRole("button", { name: "Save Label" })).toBeDisabled();
  });
});

describe("export", () => {
  test.each([
    ["before Save was used", undefined, "Custom Label"],
    ["after a name was typed in the save dialog (and cancelled)", "  Bin tag  ", "Bin tag"],
    ["after the name field was emptied", "", "Custom Label"],
  ])("%s the exported name is right", async (_, typed, name) => {
    render(<Page />, { wrapper: MemoryRouter });
    if (typed !== undefined) {
      const { d } = await save(typed);
      fireEvent.click(within(d).getByRole("button", { name: "Cancel" }));
      await act(settle);
    }
    fireEvent.click(screen.getByText("ribbon export"));
    expect(downloads).toHaveLength(1);
    expect(downloads[0].name).toBe("label-58x40mm.json");
    expect(downloads[0].blob.type).toBe("application/json");
    const file = JSON.parse(await downloads[0].blob.text());
    expect(file.name).toBe(name);
    expect(file.elements).toEqual([box(5, 5), box(3, 9)]);
    expect(screen.getByRole("status")).toHaveTextContent("Exported label JSON!");
  });
});

describe("import", () => {
  // Resolves once the file has been read and acted on: a toast or a message box.
  const choose = async (text: string, alert: { mock: { calls: unknown[] } }) => {
    const input = screen.getByTestId("label-import-input") as HTMLInputElement;
    const click = vi.spyOn(input, "click");
    fireEvent.click(screen.getByText("ribbon import"));
    expect(click).toHaveBeenCalled();
    fireEvent.change(input, { target: { files: [new File([text], "label.json", { type: "application/json" })] } });
    await waitFor(() => expect(alert.mock.calls.length + screen.queryAllByRole("status").length).toBeGreaterThan(0));
    return input;
  };

  test("replaces the label: size as found, new ids, snapped positions, last one selected; the chooser is reset", async () => {
    render(<Page />, { wrapper: MemoryRouter });
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    const size = { name: "Custom", width: 70, height: 30 };
    const input = await choose(JSON.stringify({ name: "Bin tag", size, elements: [box(5, 5), box(7, 1)] }), alert);
    const s = useDesignerStore.getState();
    expect(s.labelSize).toEqual(size);
    expect(s.elements.map((e) => [e.x, e.y])).toEqual([
      [6, 6],
      [8, 2],
    ]);
    // Fresh ids, none of the file's ("b5", "b7"); a random id may itself begin with "b".
    expect(s.elements.map((e) => e.id)).not.toContain("b5");
    expect(s.elements.map((e) => e.id)).not.toContain("b7");
    expect(s.selectedElementId).toBe(s.elements[1].id);
    expect(screen.getByRole("status")).toHaveTextContent('Imported "Bin tag"!');
    expect(input.value).toBe("");
    expect(alert).not.toHaveBeenCalled();
    // One Undo, the toast's, brings the earlier design back whole, size and all; Redo the import again.
    fireEvent.click(within(screen.getByTestId("replaced-toast")).getByRole("button", { name: "Undo" }));
    expect(useDesignerStore.getState().elements).toEqual([box(5, 5), box(3, 9)]);
    expect(useDesignerStore.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
    useDesignerStore.getState().redo();
    expect(useDesignerStore.getState().labelSize).toEqual(size);
    expect(useDesignerStore.getState().elements.map((e) => [e.x, e.y])).toEqual([
      [6, 6],
      [8, 2],
    ]);
  });

  test.each([
    ["text that is not JSON", "{ nope", "Could not parse JSON file."],
    ["elements that are not a list", JSON.stringify({ size: { name: "x", width: 5, height: 5 }, elements: {} }), "Invalid label JSON schema."],
    ["a size of width 0", JSON.stringify({ size: { name: "x", width: 0, height: 5 }, elements: [] }), "Invalid label JSON schema."],
  ])("%s shows %j and changes nothing", async (_, text, message) => {
    render(<Page />, { wrapper: MemoryRouter });
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    const input = await choose(text, alert);
    expect(alert.mock.calls).toEqual([[message]]);
    expect(useDesignerStore.getState().elements).toEqual([box(5, 5), box(3, 9)]);
    expect(useDesignerStore.getState().labelSize).toEqual(LABEL_SIZE_PRESETS[0]);
    expect(input.value).toBe("");
  });
});
