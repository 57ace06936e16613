import type { QrCodeElement } from "../../labels/types";

export function useQrPreview(_el: QrCodeElement, _p: number): HTMLCanvasElement | null {
  return null;
}
