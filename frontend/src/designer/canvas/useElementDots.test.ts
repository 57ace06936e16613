import { act, renderHook } from "@testing-library/react";
import { createElement, type ReactNode } from "react";
import { beforeEach, describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { device, fakeHost, settle } from "../../test/fakeHost";
import { useDesignerStore } from "../designerStore";
import { PointerHoldContext, usePointerHold } from "./pointerHold";
import { canvasDots, useElementDots } from "./useElementDots";

const box = { id: "b1", type: "box", x: 5, y: 5, width: 20, height: 10, thickness: 1, rotation: 0 } as unknown as LabelElement;
const bench = device({ id: "tcp-127.0.0.1-9100", deviceType: "tcp", ip: "127.0.0.1", port: 9100 } as never);

// A host answering each box with its frame in the asked printer's dots; no picture, so nothing is decoded.
const host = () =>
  fakeHost({
    render_elements: (args) => {
      const dotsPerMm = (args.printer as { dotsPerMm?: number } | undefined)?.dotsPerMm ?? 8;
      return {
        dotsPerMm,
        elements: (args.document as { elements: LabelElement[] }).elements.map((e) => ({
          id: e.id,
          left: 0,
          top: 0,
          width: 20 * dotsPerMm,
          height: 10 * dotsPerMm,
          missingCharacters: [],
        })),
      };
    },
  }).install();

beforeEach(() => {
  canvasDots.clear();
  useDesignerStore.setState({ labelSize: { name: "58×40mm", width: 58, height: 40 } });
  usePrinterStore.setState({ connectedDevice: bench });
});

describe("an element's printed dots on the canvas", () => {
  it("are drawn for the connected printer, and again when its language or resolution changes", async () => {
    const h = host();
    const { result } = renderHook(() => useElementDots(box));
    await act(settle);
    expect(result.current).toMatchObject({ width: 160, height: 80, dotsPerMm: 8 });
    expect(h.argsOf("render_elements")).toHaveLength(1);
    expect(h.argsOf("render_elements")[0].printer).toBeUndefined();

    act(() => usePrinterStore.setState({ connectedDevice: { ...bench, language: "zpl", dotsPerMm: 12 } }));
    await act(settle);
    expect(result.current).toMatchObject({ width: 240, height: 120, dotsPerMm: 12 });
    expect(h.argsOf("render_elements").at(-1)?.printer).toEqual({ language: "zpl", dotsPerMm: 12 });

    act(() => usePrinterStore.setState({ connectedDevice: { ...bench, language: "zpl", dotsPerMm: 24 } }));
    await act(settle);
    expect(result.current).toMatchObject({ width: 480, height: 240, dotsPerMm: 24 });

    // Back to the first printer: its dots are kept, nothing is asked.
    act(() => usePrinterStore.setState({ connectedDevice: bench }));
    await act(settle);
    expect(result.current).toMatchObject({ width: 160, dotsPerMm: 8 });
    expect(h.argsOf("render_elements")).toHaveLength(3);
  });

  it("that arrive while a pointer is held wait for its release, so a drag keeps its node", async () => {
    host();
    function Canvas({ children }: { children: ReactNode }) {
      return createElement(PointerHoldContext.Provider, { value: usePointerHold() }, children);
    }
    const { result } = renderHook(() => useElementDots(box), { wrapper: Canvas });
    document.dispatchEvent(new Event("pointerdown"));
    await act(settle);
    expect(result.current).toBeNull();
    document.dispatchEvent(new Event("pointerup"));
    await act(settle);
    expect(result.current).toMatchObject({ width: 160, height: 80 });
  });
});
