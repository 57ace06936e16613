import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import type { SavedLabel } from "../../stores/savedLabel";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { DEFAULT_SETTINGS, loadSettings, useSettingsStore } from "../../stores/settingsStore";
import { STORAGE_KEYS } from "../../stores/storage";
import { fakeHost, settle } from "../../test/fakeHost";
import { SettingsPage } from "./SettingsPage";

function renderSettings() {
  fakeHost({}).install();
  render(
    <MemoryRouter>
      <SettingsPage />
    </MemoryRouter>,
  );
}

const notice = () => screen.queryByRole("status")?.textContent ?? null;

beforeEach(() => {
  useSettingsStore.setState({ ...DEFAULT_SETTINGS });
  useSavedLabelStore.setState({ savedLabels: savedLabelSeed() });
});

describe("the settings page with stored settings of any shape", { timeout: 30_000 }, () => {
  it.each([
    ["null", "null", {}],
    ["a number", "5", {}],
    ["a string", '"dense"', {}],
    ["a list", "[1,2]", {}],
    ["not JSON", "{density", {}],
    ["density as text", '{"density":"dark"}', {}],
    ["density as an object", '{"density":{"v":3}}', {}],
    ["an address that is not text", '{"networkPrinterIp":5,"networkPrinterPort":"x"}', {}],
    ["null address and port", '{"networkPrinterIp":null,"networkPrinterPort":null}', {}],
    ["switches and paper width of other types", '{"soundFeedback":"yes","autoCut":null,"paperWidth":100}', {}],
    // Of the right type though out of range: kept, and the page draws them.
    ["a port and density out of range", '{"networkPrinterPort":70000,"density":99}', { networkPrinterPort: 70000, density: 99 }],
  ] as [string, string, { networkPrinterPort?: number; density?: number }][])("%s: draws and every control still works", async (_name, stored, kept) => {
    localStorage.setItem(STORAGE_KEYS.settings, stored);
    useSettingsStore.setState(loadSettings());
    expect(useSettingsStore.getState()).toMatchObject({ ...DEFAULT_SETTINGS, ...kept });
    renderSettings();
    expect(screen.getByRole("heading", { name: "Settings" })).toBeInTheDocument();
    expect(screen.getByPlaceholderText("Port")).toHaveValue(String(kept.networkPrinterPort ?? 9100));

    fireEvent.change(screen.getByRole("slider", { name: "Thermal Print Darkness (Density)" }), { target: { value: "12" } });
    fireEvent.click(screen.getByRole("switch", { name: "Sound Feedback" }));
    fireEvent.click(screen.getByRole("switch", { name: "Auto-Cut Paper" }));
    fireEvent.click(screen.getByRole("button", { name: "80mm" }));
    await act(settle);
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.settings)!)).toMatchObject({
      density: 12,
      soundFeedback: false,
      autoCut: true,
      paperWidth: "80mm",
    });
    vi.spyOn(window, "confirm").mockReturnValue(true);
    fireEvent.click(screen.getByRole("button", { name: "Reset Defaults" }));
    await act(settle);
    expect(notice()).toBe("Settings reset to factory defaults.");
  });
});

// Shapes the designer's import accepts and "Save" keeps.
const oddButValid: SavedLabel[] = [
  {
    id: "odd-1",
    name: "Numeric font size",
    category: "retail",
    size: { name: "Custom", width: 40, height: 20 },
    elements: [{ id: "a", type: "text", x: 1, y: 1, content: "A", fontSize: 3, bold: false, width: 20, height: 5 } as never],
    updatedAt: "2026-01-01T00:00:00.000Z",
  },
  {
    id: "odd-2",
    name: "Text without width and height",
    category: "other",
    size: { name: "Custom", width: 40, height: 20 },
    elements: [{ id: "b", type: "text", x: 1, y: 1, content: "B", fontSize: "2", bold: true } as never],
    updatedAt: "2026-01-01T00:00:00.000Z",
  },
  {
    id: "odd-3",
    name: "Rotation null and no x",
    category: "other",
    description: "",
    size: { name: "Custom", width: 40, height: 20 },
    elements: [
      { id: "c", type: "line", x: 1, y: 1, width: 10, thickness: 1, rotation: null } as never,
      { id: "d", type: "box", y: 2, width: 5, height: 5, thickness: 1 } as never,
    ],
    updatedAt: "2026-01-01T00:00:00.000Z",
  },
  { ...savedLabelSeed()[0] },
];

describe("restore takes back what the studio holds", { timeout: 30_000 }, () => {
  let downloaded: Blob[];
  beforeEach(() => {
    downloaded = [];
    URL.createObjectURL = (blob: Blob) => {
      downloaded.push(blob);
      return "blob:test";
    };
    URL.revokeObjectURL = () => undefined;
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => undefined);
  });

  const restore = async (file: File) => {
    await userEvent.upload(screen.getByTestId("restore-file") as HTMLInputElement, file);
    await act(settle);
  };

  it("a library of odd but valid shapes and a port of 70000: exported, cleared and restored with nothing lost", async () => {
    useSavedLabelStore.setState({ savedLabels: structuredClone(oddButValid) });
    useSettingsStore.getState().updateSettings({ networkPrinterPort: 70000, density: 3 });
    renderSettings();
    await userEvent.click(screen.getByRole("button", { name: "Export Backup" }));
    const backup = await downloaded[0].text();

    for (const label of oddButValid) useSavedLabelStore.getState().deleteLabel(label.id);
    useSettingsStore.getState().resetDefaults();
    expect(useSavedLabelStore.getState().savedLabels).toEqual([]);

    await restore(new File([backup], "backup.json"));
    expect(notice()).toBe("Backup restored successfully!");
    expect(useSavedLabelStore.getState().savedLabels).toEqual(oddButValid);
    expect(useSettingsStore.getState()).toMatchObject({ networkPrinterPort: 70000, density: 3 });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.savedLabels)!)).toEqual(oddButValid);
  });

  it("leaves out only the entries that cannot be used, and says how many and why", async () => {
    const labels = Array.from({ length: 14 }, (_, i) => ({ ...oddButValid[i % oddButValid.length], id: `l${i}` }));
    useSavedLabelStore.setState({ savedLabels: [] });
    renderSettings();
    await restore(new File([JSON.stringify({ customLabels: JSON.stringify([...labels.slice(0, 7), 42, ...labels.slice(7)]) })], "b.json"));
    expect(notice()).toBe("Restored 14 labels; 1 entry was not a label and was left out");
    expect(useSavedLabelStore.getState().savedLabels).toEqual(labels);
  });

  it("a file that cannot be read at all says so", async () => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    renderSettings();
    const unreadable = new File(["{}"], "b.json");
    unreadable.text = () => Promise.reject(new DOMException("The file could not be read", "NotReadableError"));
    await restore(unreadable);
    expect(alert).toHaveBeenCalledWith("Invalid backup JSON file.");
    expect(useSavedLabelStore.getState().savedLabels).toEqual(savedLabelSeed().map((l) => ({ ...l, updatedAt: expect.any(String) })));
  });
});
