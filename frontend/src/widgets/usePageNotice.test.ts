import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HISTORY_NOTICE_MS, PRINTERS_NOTICE_MS, usePageNotice } from "./usePageNotice";

describe("usePageNotice", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([PRINTERS_NOTICE_MS, HISTORY_NOTICE_MS])("a newer notice replaces the shown one and gets the full %i ms", (ms) => {
    const { result } = renderHook(() => usePageNotice(ms));
    act(() => result.current[1]("first"));
    act(() => vi.advanceTimersByTime(ms - 500));
    act(() => result.current[1]("second"));
    act(() => vi.advanceTimersByTime(ms - 100));
    expect(result.current[0]).toBe("second");
    act(() => vi.advanceTimersByTime(100));
    expect(result.current[0]).toBeNull();
  });
});
