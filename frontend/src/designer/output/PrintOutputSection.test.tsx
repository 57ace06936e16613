import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, expect, test, vi } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { usePrinterStore } from "../../stores/printerStore";
import { device } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { PrintOutputSection } from "./PrintOutputSection";

vi.setConfig({ testTimeout: 30_000 });

const line = { id: "l", type: "line" as const, x: 3, y: 26, width: 52, thickness: 2, rotation: 0 };

beforeEach(() => {
  useDesignerStore.getState().loadTemplate({ size: { ...LABEL_SIZE_PRESETS[0] }, elements: [] });
  useDesignerStore.setState({ copies: 1 });
  usePrinterStore.setState({ connectedDevice: null });
});

test.each([
  ["5", 5],
  ["150", 150],
  ["0", 1],
  ["", 1],
  ["3.9", 3],
])("Default Copies typed %j stores %d", (typed, stored) => {
  render(<PrintOutputSection />);
  fireEvent.change(screen.getByRole("spinbutton", { name: "Default Copies" }), { target: { value: typed } });
  expect(useDesignerStore.getState().copies).toBe(stored);
});

test("Print Label counts the elements and is off on an empty label; Clear Canvas asks nothing and Undo brings the elements back", () => {
  const onPrint = vi.fn();
  const confirm = vi.spyOn(window, "confirm");
  render(<PrintOutputSection onPrint={onPrint} />);
  expect(screen.getByRole("button", { name: "Print Label (0)" })).toBeDisabled();
  act(() => useDesignerStore.getState().loadTemplate({ size: { ...LABEL_SIZE_PRESETS[0] }, elements: [line, { ...line, id: "m" }] }));
  fireEvent.click(screen.getByRole("button", { name: "Print Label (2)" }));
  expect(onPrint).toHaveBeenCalledTimes(1);
  fireEvent.click(screen.getByRole("button", { name: "Clear Canvas" }));
  expect(confirm).not.toHaveBeenCalled();
  expect(screen.getByRole("button", { name: "Print Label (0)" })).toBeDisabled();
  act(() => useDesignerStore.getState().undo());
  expect(useDesignerStore.getState().elements.map((e) => e.id)).toEqual(["l", "m"]);
  expect(screen.getByRole("button", { name: "Print Label (2)" })).toBeEnabled();
});

test.each([
  [null, "● Offline", "Connect"],
  [device({ id: "spooler-Z", name: "Zebra_Label" }), "● Zebra_Label", "Change"],
])("printer line: %#", (connected, text, button) => {
  usePrinterStore.setState({ connectedDevice: connected });
  const onConnect = vi.fn();
  render(<PrintOutputSection onConnect={onConnect} />);
  expect(screen.getByText(text)).toBeInTheDocument();
  fireEvent.click(screen.getByRole("button", { name: button }));
  expect(onConnect).toHaveBeenCalledTimes(1);
});
