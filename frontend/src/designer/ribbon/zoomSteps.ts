import { ZOOM_MAX, ZOOM_MIN } from "../designerStore";
import { roundHalfUp } from "../units";

/** The stops Zoom In and Zoom Out move between; a zoom between two (after fitting or the wheel) goes to the next. */
export const ZOOM_STOPS = [0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 8] as const;

const CLOSE = 1e-9;

export const canZoomOut = (zoom: number) => zoom > ZOOM_MIN + CLOSE;
export const canZoomIn = (zoom: number) => zoom < ZOOM_MAX - CLOSE;

export function zoomedIn(zoom: number): number {
  return ZOOM_STOPS.find((z) => z > zoom + CLOSE) ?? ZOOM_MAX;
}

export function zoomedOut(zoom: number): number {
  return [...ZOOM_STOPS].reverse().find((z) => z < zoom - CLOSE) ?? ZOOM_MIN;
}

export function zoomPercent(zoom: number): string {
  return `${roundHalfUp(zoom * 100)}%`;
}
