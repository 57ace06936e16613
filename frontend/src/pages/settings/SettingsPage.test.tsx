import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PrinterDevice } from "../../bridge/types";
import { usePrinterStore } from "../../stores/printerStore";
import { savedLabelSeed } from "../../stores/savedLabelSeed";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { DEFAULT_SETTINGS, useSettingsStore } from "../../stores/settingsStore";
import { STORAGE_KEYS } from "../../stores/storage";
import { device, fakeHost, settle, type Handler } from "../../test/fakeHost";
import { SettingsPage } from "./SettingsPage";

const zebra = device({ id: "spooler-Zebra", name: "Zebra", printerName: "Zebra", detail: "usb" });

async function renderSettings({ connected = null as PrinterDevice | null, baudRate = 9600, handlers = {} as Record<string, Handler> } = {}) {
  const host = fakeHost({
    probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }),
    get_printer_queue: () => [],
    ...handlers,
  }).install();
  usePrinterStore.setState({ connectedDevice: connected, discoveredDevices: [], baudRate, lastError: null, lastSuccessMessage: null, isPrinting: false });
  render(
    <MemoryRouter>
      <SettingsPage />
    </MemoryRouter>,
  );
  await act(settle);
  return host;
}

const notice = () => screen.queryByRole("status")?.textContent ?? null;

beforeEach(() => {
  useSettingsStore.getState().resetDefaults();
  useSavedLabelStore.setState({ savedLabels: savedLabelSeed() });
});

describe("network printer form", { timeout: 20_000 }, () => {
  it("is filled from the settings; a blank address keeps Connect disabled", async () => {
    useSettingsStore.getState().updateSettings({ networkPrinterIp: "10.1.2.3", networkPrinterPort: 9101 });
    await renderSettings();
    expect(screen.getByPlaceholderText("Printer IP (e.g. 192.168.1.100)")).toHaveValue("10.1.2.3");
    expect(screen.getByPlaceholderText("Port")).toHaveValue("9101");
    expect(screen.getByPlaceholderText("Port")).toHaveAttribute("title", "Default Raw Port is 9100");
    await userEvent.clear(screen.getByPlaceholderText("Printer IP (e.g. 192.168.1.100)"));
    await userEvent.type(screen.getByPlaceholderText("Printer IP (e.g. 192.168.1.100)"), "   ");
    expect(screen.getByRole("button", { name: "Connect" })).toBeDisabled();
  });

  it.each([
    ["a reachable", true, "9101xyz", 9101, "Successfully reached printer at 127.0.0.1:9101!", "Connected to Network Printer at 127.0.0.1:9101"],
    ["an unreachable", false, "abc", 9100, "Could not reach the printer at 127.0.0.1:9100: refused", "Added Network Printer (127.0.0.1:9100); it did not answer"],
  ])("%s printer: trimmed address, port rule, result line and notice", async (_name, reachable, portText, port, line, text) => {
    const host = await renderSettings({
      handlers: { probe_printer_connection: () => ({ reachable, jobCount: 0, statusText: "", error: reachable ? null : "refused" }) },
    });
    const ip = screen.getByPlaceholderText("Printer IP (e.g. 192.168.1.100)");
    await userEvent.clear(ip);
    await userEvent.type(ip, "  127.0.0.1 ");
    await userEvent.clear(screen.getByPlaceholderText("Port"));
    await userEvent.type(screen.getByPlaceholderText("Port"), portText);
    await userEvent.click(screen.getByRole("button", { name: "Connect" }));
    await act(settle);
    expect(screen.getByText(line)).toHaveClass("network-result");
    expect(notice()).toBe(text);
    expect(useSettingsStore.getState()).toMatchObject({ networkPrinterIp: "127.0.0.1", networkPrinterPort: port });
    expect(usePrinterStore.getState().connectedDevice?.name).toBe(`Network Printer (127.0.0.1:${port})`);
    expect(host.argsOf("probe_printer_connection").at(-1)).toEqual({ target: { type: "tcp", ip: "127.0.0.1", port } });
  });

  it.each(["999.1.1.1", "10.0.0", "my printer"])("%j is refused at once: nothing is added, stored or asked of the host", async (address) => {
    const host = await renderSettings();
    const before = usePrinterStore.getState().connectedDevice;
    const ip = screen.getByPlaceholderText("Printer IP (e.g. 192.168.1.100)");
    await userEvent.clear(ip);
    await userEvent.type(ip, address);
    await userEvent.click(screen.getByRole("button", { name: "Connect" }));
    await act(settle);
    expect(screen.getByTestId("network-result")).toHaveTextContent(`${address} is not an IP address or a host name`);
    expect(notice()).toBeNull();
    expect(usePrinterStore.getState().connectedDevice).toBe(before);
    expect(usePrinterStore.getState().discoveredDevices.some((d) => d.deviceType === "tcp")).toBe(false);
    expect(useSettingsStore.getState().networkPrinterIp).not.toBe(address);
    expect(host.commands()).not.toContain("probe_printer_connection");
  });

  it("a step that fails outright shows its error in the result line", async () => {
    await renderSettings();
    usePrinterStore.setState({ addNetworkPrinter: () => Promise.reject("storage blocked") });
    await userEvent.click(screen.getByRole("button", { name: "Connect" }));
    await act(settle);
    expect(screen.getByText("Failed to reach printer: storage blocked")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Connect" })).toBeEnabled();
  });
});

describe("hardware and preferences", { timeout: 20_000 }, () => {
  it("the baud selector shows a rate it has no option for, and a choice is stored twice with a notice", async () => {
    await renderSettings({ baudRate: 57600 });
    const select = screen.getByRole("combobox", { name: "Bluetooth SPP Baud Rate" });
    expect(select).toHaveValue("57600");
    expect(within(select).getAllByRole("option").map((o) => o.textContent)).toEqual([
      "9600 baud (Standard)",
      "19200 baud",
      "38400 baud",
      "57600 baud",
      "115200 baud (High Speed)",
    ]);
    await userEvent.selectOptions(select, "115200");
    expect(usePrinterStore.getState().baudRate).toBe(115200);
    expect(localStorage.getItem(STORAGE_KEYS.baudRate)).toBe("115200");
    expect(useSettingsStore.getState().baudRate).toBe(115200);
    expect(notice()).toBe("Baud rate set to 115200");
  });

  it("pills, switches and the density slider each set their one field", async () => {
    await renderSettings();
    await userEvent.click(screen.getByRole("button", { name: '100mm (4")' }));
    expect(screen.getByRole("button", { name: '100mm (4")' })).toHaveAttribute("aria-pressed", "true");
    await userEvent.click(screen.getByRole("switch", { name: "Auto-Cut Paper" }));
    await userEvent.click(screen.getByRole("switch", { name: "Sound Feedback" }));
    const slider = screen.getByRole("slider", { name: "Thermal Print Darkness (Density)" });
    act(() => {
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
      set.call(slider, "13");
      slider.dispatchEvent(new Event("input", { bubbles: true }));
    });
    expect(useSettingsStore.getState()).toMatchObject({ paperWidth: "100mm", autoCut: true, soundFeedback: false, density: 13 });
    expect(JSON.parse(localStorage.getItem(STORAGE_KEYS.settings)!)).toMatchObject({ paperWidth: "100mm", density: 13 });
    expect(screen.getByRole("switch", { name: "Auto-Cut Paper" })).toHaveAttribute("aria-checked", "true");
  });

  it("Test Print on the calibration row prints without also feeding; the row feeds", async () => {
    const host = await renderSettings({ connected: zebra, handlers: { test_print: () => null, feed_label: () => null } });
    expect(screen.getByText("Calibrate gap sensor on Zebra (FORMFEED)")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Test Print" }));
    await act(settle);
    expect(host.commands().filter((c) => c === "test_print" || c === "feed_label")).toEqual(["test_print"]);
    expect(notice()).toBe("Test print sent successfully!");
    await userEvent.click(screen.getByTestId("calibration-row"));
    await act(settle);
    expect(host.commands().filter((c) => c === "test_print" || c === "feed_label")).toEqual(["test_print", "feed_label"]);
    expect(notice()).toBe("Sensor calibrated & 1 label fed!");
  });

  it("a failed test print shows no notice here", async () => {
    await renderSettings({ connected: zebra, handlers: { test_print: () => { throw "Printer offline"; } } });
    await userEvent.click(screen.getByRole("button", { name: "Test Print" }));
    await act(settle);
    expect(usePrinterStore.getState().lastError).toBe("Test print failed: Printer offline");
    expect(notice()).toBeNull();
  });

  it("without a device: Test Print is disabled and the row ends in the store's message, no notice", async () => {
    await renderSettings();
    expect(screen.getByText("Feed 1 label & calibrate optical sensor (Connect a printer first)")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Test Print" })).toBeDisabled();
    await userEvent.click(screen.getByTestId("calibration-row"));
    await act(settle);
    expect(usePrinterStore.getState().lastError).toBe("No printer selected.");
    expect(notice()).toBeNull();
  });
});

describe("backup, restore and reset", { timeout: 20_000 }, () => {
  let downloads: { name: string; blob: Blob }[];
  beforeEach(() => {
    downloads = [];
    const blobs = new Map<string, Blob>();
    URL.createObjectURL = (blob: Blob) => {
      const url = `blob:test/${blobs.size}`;
      blobs.set(url, blob);
      return url;
    };
    URL.revokeObjectURL = () => undefined;
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push({ name: this.download, blob: blobs.get(this.href)! });
    });
  });
  afterEach(() => vi.useRealTimers());

  const restoreFile = async (text: string) => {
    const input = screen.getByTestId("restore-file") as HTMLInputElement;
    await userEvent.upload(input, new File([text], "backup.json", { type: "application/json" }));
    await act(settle);
    expect(input.value).toBe("");
  };

  it("exports a backup and restores it after changes: same settings, its labels first", async () => {
    await renderSettings();
    useSettingsStore.getState().updateSettings({ density: 4, paperWidth: "80mm" });
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-09-16T21:15:00.000Z"));
    await userEvent.click(screen.getByRole("button", { name: "Export Backup" }));
    vi.useRealTimers();
    expect(downloads.map((d) => d.name)).toEqual(["tarvik-print-backup-2026-09-16.json"]);
    expect(downloads[0].blob.type).toBe("application/json");
    expect(notice()).toBe("Backup file downloaded successfully!");
    const file = await downloads[0].blob.text();

    act(() => {
      useSettingsStore.getState().updateSettings({ density: 15, paperWidth: "58mm" });
      useSavedLabelStore.getState().deleteLabel("custom-label-01");
      useSavedLabelStore.getState().saveLabel({ name: "Newer", category: "other", size: { name: "Custom", width: 10, height: 10 }, elements: [] });
    });
    await restoreFile(file);
    expect(notice()).toBe("Backup restored successfully!");
    expect(useSettingsStore.getState()).toMatchObject({ density: 4, paperWidth: "80mm" });
    expect(useSavedLabelStore.getState().savedLabels.map((l) => l.name)).toEqual([
      "Tarvik Brand Product Tag",
      "Pallet Tracking Shipping Label",
      "Newer",
    ]);
    expect(screen.getByText("Export all your settings and 3 saved custom label design(s) as JSON")).toBeInTheDocument();
  });

  it.each([
    ["a file that is not JSON", "not json at all", "Invalid backup JSON file."],
    ["a backup holding neither field", JSON.stringify({ version: "1.0.0" }), "This file is not a Tarvik Print backup."],
    ["an object of other fields", JSON.stringify({ name: "x", foo: 1 }), "This file is not a Tarvik Print backup."],
    [
      "a label file",
      JSON.stringify({ name: "Shelf tag", size: { name: "Custom", width: 50, height: 30 }, elements: [] }),
      "This file is not a Tarvik Print backup. Open it in the Label Designer with Import instead.",
    ],
    [
      "labels that are not a list",
      JSON.stringify({ settings: JSON.stringify({ density: 2 }), customLabels: JSON.stringify({ id: "x", name: 5 }) }),
      "Backup restored, except the saved labels: they are not valid in this file and were left unchanged.",
    ],
  ])("%s is reported in a message box and the library and settings stay as they were", async (_name, text, message) => {
    const alert = vi.spyOn(window, "alert").mockImplementation(() => undefined);
    await renderSettings();
    const before = useSavedLabelStore.getState().savedLabels;
    const settingsBefore = useSettingsStore.getState().exportSettingsJson();
    await restoreFile(text);
    expect(alert).toHaveBeenCalledWith(message);
    expect(useSavedLabelStore.getState().savedLabels).toBe(before);
    if (!message.startsWith("Backup restored, except")) expect(useSettingsStore.getState().exportSettingsJson()).toBe(settingsBefore);
    expect(notice()).toBeNull();
  });

  it("objects in place of texts restore too", async () => {
    await renderSettings();
    expect(useSettingsStore.getState().density).toBe(DEFAULT_SETTINGS.density);
    await restoreFile(JSON.stringify({ settings: { density: 7 }, customLabels: [{ ...savedLabelSeed()[1], name: "Pallet v2" }] }));
    expect(useSettingsStore.getState().density).toBe(7);
    expect(useSavedLabelStore.getState().savedLabels.map((l) => l.name)).toEqual(["Pallet v2", "Tarvik Brand Product Tag"]);
  });

  it("Reset Defaults asks first, and keeps labels, history, device and baud rate", async () => {
    await renderSettings({ connected: zebra, baudRate: 19200 });
    useSettingsStore.getState().updateSettings({ density: 3 });
    const confirm = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    await userEvent.click(screen.getByRole("button", { name: "Reset Defaults" }));
    expect(confirm).toHaveBeenLastCalledWith("Reset all settings to default values?");
    expect(useSettingsStore.getState().density).toBe(3);
    await userEvent.click(screen.getByRole("button", { name: "Reset Defaults" }));
    expect(useSettingsStore.getState().density).toBe(10);
    expect(localStorage.getItem(STORAGE_KEYS.settings)).toBeNull();
    expect(notice()).toBe("Settings reset to factory defaults.");
    expect(useSavedLabelStore.getState().savedLabels).toHaveLength(2);
    expect(usePrinterStore.getState()).toMatchObject({ connectedDevice: zebra, baudRate: 19200 });
  });

  it("the About rows open the maker's site outside the window", async () => {
    await renderSettings();
    expect(screen.getByText("1.0.0")).toBeInTheDocument();
    for (const text of ["Help & Support", "Visit tarvik.com"]) {
      const link = screen.getByText(text).closest("a")!;
      expect(link).toHaveAttribute("href", "https://tarvik.com");
      expect(link).toHaveAttribute("target", "_blank");
      expect(link).toHaveAttribute("rel", "noreferrer");
    }
  });
});
