import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { settle } from "../../test/fakeHost";
import { usePointerHold } from "./pointerHold";

const send = (type: string) => document.dispatchEvent(new Event(type, { bubbles: true }));

describe("the canvas's pointer hold", () => {
  it.each([
    ["pointerdown", "pointerup"],
    ["mousedown", "mouseup"],
    ["touchstart", "touchcancel"],
  ])("%s holds until just after %s; what waits runs then, unless taken back", async (press, release) => {
    const { result } = renderHook(() => usePointerHold());
    const hold = result.current;
    const kept = vi.fn();
    const dropped = vi.fn();
    expect(hold.isHeld()).toBe(false);
    send(press);
    expect(hold.isHeld()).toBe(true);
    hold.afterRelease(kept);
    const takeBack = hold.afterRelease(dropped);
    takeBack();
    send(release);
    // The gesture's own release handlers run first.
    expect(hold.isHeld()).toBe(true);
    expect(kept).not.toHaveBeenCalled();
    await act(settle);
    expect(hold.isHeld()).toBe(false);
    expect(kept).toHaveBeenCalledTimes(1);
    expect(dropped).not.toHaveBeenCalled();
  });

  it("listens only while mounted", () => {
    const { result, unmount } = renderHook(() => usePointerHold());
    const hold = result.current;
    send("pointerdown");
    unmount();
    expect(hold.isHeld()).toBe(false);
    send("pointerdown");
    expect(hold.isHeld()).toBe(false);
  });
});
