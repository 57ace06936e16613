import { ZOOM_MAX, ZOOM_MIN, useDesignerStore } from "../designerStore";
import { PX_PER_MM } from "../units";

/** What the workspace shows beside the page, in px: its padding, the rulers, the frame, the badge. */
export interface Surround {
  across: number;
  down: number;
}

/** The zoom at which a page of `widthMm` x `heightMm` fills an area of `areaW` x `areaH` px. */
export function fitZoom(widthMm: number, heightMm: number, areaW: number, areaH: number, around: Surround): number {
  if (!(widthMm > 0 && heightMm > 0)) return 1;
  const across = (areaW - around.across) / (widthMm * PX_PER_MM);
  const down = (areaH - around.down) / (heightMm * PX_PER_MM);
  const zoom = Math.min(across, down);
  if (!Number.isFinite(zoom)) return 1;
  // Two decimals, rounded down, so the page never just overflows.
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, Math.floor(zoom * 100) / 100));
}

// A pixel or two of rounding never brings the scroll bars back.
const SLACK_PX = 4;

/** Sets the zoom so that the label fills the designer's workspace. */
export function fitToWindow(store = useDesignerStore, doc: Document = document): void {
  const area = doc.querySelector<HTMLElement>(".designer-workspace");
  const inner = doc.querySelector<HTMLElement>(".workspace-inner");
  const block = doc.querySelector<HTMLElement>(".workspace-block");
  const page = doc.querySelector<HTMLElement>(".label-page");
  if (!area || !inner || !block || !page) return;
  const padding = getComputedStyle(inner);
  const around = {
    across: block.offsetWidth - page.offsetWidth + parseFloat(padding.paddingLeft) + parseFloat(padding.paddingRight) + SLACK_PX,
    down: inner.offsetHeight - page.offsetHeight + SLACK_PX,
  };
  const { labelSize } = store.getState();
  store.getState().setZoom(fitZoom(labelSize.width, labelSize.height, area.clientWidth, area.clientHeight, around));
}
