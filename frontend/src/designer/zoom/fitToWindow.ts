import { ZOOM_MAX, ZOOM_MIN, useDesignerStore } from "../designerStore";
import { PX_PER_MM } from "../units";

// What the workspace keeps around the page: its padding (32 px above and below, 24 at the
// sides), the rulers (20 px on top, 24 px at the left) and the dimension badge below.
const SIDE_SPACE_PX = 24 * 2 + 24 + 8;
const UPRIGHT_SPACE_PX = 32 * 2 + 20 + 48;

/** The zoom at which a page of `widthMm` x `heightMm` fills an area of `areaW` x `areaH` px. */
export function fitZoom(widthMm: number, heightMm: number, areaW: number, areaH: number): number {
  if (!(widthMm > 0 && heightMm > 0)) return 1;
  const across = (areaW - SIDE_SPACE_PX) / (widthMm * PX_PER_MM);
  const down = (areaH - UPRIGHT_SPACE_PX) / (heightMm * PX_PER_MM);
  const zoom = Math.min(across, down);
  if (!Number.isFinite(zoom)) return 1;
  // Two decimals, rounded down, so the page never just overflows.
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.floor(zoom * 100) / 100));
}

/** Sets the zoom so that the label fills the designer's workspace. */
export function fitToWindow(store = useDesignerStore, doc: Document = document): void {
  const area = doc.querySelector<HTMLElement>(".designer-workspace");
  if (!area) return;
  const { labelSize } = store.getState();
  store.getState().setZoom(fitZoom(labelSize.width, labelSize.height, area.clientWidth, area.clientHeight));
}
