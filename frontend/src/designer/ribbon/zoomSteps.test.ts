import { expect, test } from "vitest";
import { createDesignerStore } from "../designerStore";
import { canZoomIn, canZoomOut, zoomPercent, zoomedIn, zoomedOut } from "./zoomSteps";

test("Zoom In from 100 % walks the stops up to 800 % and stops; Zoom Out ends at 25 %", () => {
  const store = createDesignerStore();
  const up: string[] = [];
  while (canZoomIn(store.getState().zoom)) {
    store.getState().setZoom(zoomedIn(store.getState().zoom));
    up.push(zoomPercent(store.getState().zoom));
  }
  expect(up).toEqual(["125%", "150%", "200%", "250%", "300%", "400%", "500%", "600%", "800%"]);
  store.getState().setZoom(1);
  const down: string[] = [];
  while (canZoomOut(store.getState().zoom)) {
    store.getState().setZoom(zoomedOut(store.getState().zoom));
    down.push(zoomPercent(store.getState().zoom));
  }
  expect(down).toEqual(["75%", "50%", "25%"]);
});

test.each([
  { zoom: 0.25, out: false, in: true, next: 0.5, prev: 0.25 },
  { zoom: 8, out: true, in: false, next: 8, prev: 6 },
  { zoom: 1.37, out: true, in: true, next: 1.5, prev: 1.25 },
  { zoom: 1, out: true, in: true, next: 1.25, prev: 0.75 },
])("at $zoom: out $out, in $in, steps to $next and $prev", ({ zoom, out, in: zin, next, prev }) => {
  expect(canZoomOut(zoom)).toBe(out);
  expect(canZoomIn(zoom)).toBe(zin);
  expect(zoomedIn(zoom)).toBe(next);
  expect(zoomedOut(zoom)).toBe(prev);
});

test("the store clamps to 25 % .. 800 %", () => {
  const store = createDesignerStore();
  store.getState().setZoom(0.1);
  expect(store.getState().zoom).toBe(0.25);
  store.getState().setZoom(20);
  expect(store.getState().zoom).toBe(8);
});
