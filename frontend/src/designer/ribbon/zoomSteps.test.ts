import { expect, test } from "vitest";
import { createDesignerStore } from "../designerStore";
import { canZoomIn, canZoomOut, ZOOM_STEP, zoomPercent } from "./zoomSteps";

// The factor is a plain double: 1 − 0.2 − 0.2 is 0.6000000000000001, just above the limit,
// so a third Zoom Out from 100 % is still offered and lands on the 50 % clamp.
test("seven Zoom In steps from 100 % reach 240 % and stop there; Zoom Out from 100 % ends at 50 %", () => {
  const store = createDesignerStore();
  const seen: string[] = [];
  while (canZoomIn(store.getState().zoom)) {
    store.getState().setZoom(store.getState().zoom + ZOOM_STEP);
    seen.push(zoomPercent(store.getState().zoom));
  }
  expect(seen).toEqual(["120%", "140%", "160%", "180%", "200%", "220%", "240%"]);
  store.getState().setZoom(1);
  const down: string[] = [];
  while (canZoomOut(store.getState().zoom)) {
    store.getState().setZoom(store.getState().zoom - ZOOM_STEP);
    down.push(zoomPercent(store.getState().zoom));
  }
  expect(down).toEqual(["80%", "60%", "50%"]);
});

test.each([
  { zoom: 0.6, out: false, in: true },
  { zoom: 0.6000000000000001, out: true, in: true },
  { zoom: 2.4, out: true, in: false },
  { zoom: 2.3999999999999995, out: true, in: true },
  { zoom: 1, out: true, in: true },
])("at $zoom: out $out, in $in", ({ zoom, out, in: zin }) => {
  expect(canZoomOut(zoom)).toBe(out);
  expect(canZoomIn(zoom)).toBe(zin);
});
