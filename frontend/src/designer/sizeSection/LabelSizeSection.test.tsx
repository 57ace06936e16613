import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, test } from "vitest";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { useDesignerStore } from "../designerStore";
import { LabelSizeSection } from "./LabelSizeSection";

const start = useDesignerStore.getState();

beforeEach(() => {
  useDesignerStore.setState(start, true);
});

const select = () => screen.getByLabelText("Label size") as HTMLSelectElement;
const visiblePresetSelected = () =>
  [...select().options].some((o) => o.selected && !o.hidden && LABEL_SIZE_PRESETS.some((p) => p.name === o.value));

describe("Label Size & Feed", () => {
  test("the drop-down shows the current preset and sets a chosen one", () => {
    render(<LabelSizeSection />);
    expect(select().value).toBe("58×40mm (Retail / Barcode)");
    expect(screen.getByText("58 × 40 mm • landscape")).toBeInTheDocument();
    fireEvent.change(select(), { target: { value: '101.6×152.4mm (4"×6" Shipping)' } });
    expect(useDesignerStore.getState().labelSize).toEqual({ name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 });
    expect(screen.getByText("101.6 × 152.4 mm • portrait")).toBeInTheDocument();
    expect(screen.queryByLabelText("W (mm)")).toBeNull();
  });

  test("a turned page matches no preset", () => {
    render(<LabelSizeSection />);
    act(() => useDesignerStore.getState().toggleOrientation());
    expect(screen.getByText("40 × 58 mm • portrait")).toBeInTheDocument();
    expect(visiblePresetSelected()).toBe(false);
  });

  test("Custom: 80 × 60 at once, the fields show the size, both read on leaving either", () => {
    render(<LabelSizeSection />);
    fireEvent.change(select(), { target: { value: "Custom" } });
    expect(useDesignerStore.getState().labelSize).toEqual({ name: "Custom", width: 80, height: 60 });
    const w = screen.getByLabelText("W (mm)") as HTMLInputElement;
    const h = screen.getByLabelText("H (mm)") as HTMLInputElement;
    expect([w.value, h.value]).toEqual(["80", "60"]);

    fireEvent.change(w, { target: { value: "" } });
    fireEvent.blur(w);
    expect(useDesignerStore.getState().labelSize).toEqual({ name: "Custom", width: 80, height: 60 });

    fireEvent.change(w, { target: { value: "70" } });
    fireEvent.change(h, { target: { value: "30" } });
    fireEvent.blur(h);
    expect(useDesignerStore.getState().labelSize).toEqual({ name: "Custom", width: 70, height: 30 });
    expect(screen.getByText("70 × 30 mm • landscape")).toBeInTheDocument();

    // out of bounds: unchanged
    fireEvent.change(h, { target: { value: "4000" } });
    fireEvent.blur(h);
    expect(useDesignerStore.getState().labelSize).toEqual({ name: "Custom", width: 70, height: 30 });
  });

  test("after a custom-size label is opened the fields show its size", () => {
    render(<LabelSizeSection />);
    act(() => useDesignerStore.getState().loadTemplate({ size: { name: "Custom", width: 100, height: 150 }, elements: [] }));
    expect((screen.getByLabelText("W (mm)") as HTMLInputElement).value).toBe("100");
    expect((screen.getByLabelText("H (mm)") as HTMLInputElement).value).toBe("150");
    act(() => useDesignerStore.getState().loadTemplate({ size: { name: "Custom", width: 62.5, height: 29 }, elements: [] }));
    expect((screen.getByLabelText("W (mm)") as HTMLInputElement).value).toBe("62.5");
  });
});
