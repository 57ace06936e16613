import { roundHalfUp } from "../units";

export const ZOOM_STEP = 0.2;

/** Zoom Out stops at 60 % and Zoom In at 240 %, inside the store's 50 % to 250 % clamp. */
export const canZoomOut = (zoom: number) => zoom > 0.6;
export const canZoomIn = (zoom: number) => zoom < 2.4;

export function zoomPercent(zoom: number): string {
  return `${roundHalfUp(zoom * 100)}%`;
}
