import type { BarcodeElement } from "../../labels/types";

export function useBarcodePreview(_el: BarcodeElement, _p: number): HTMLCanvasElement | null {
  return null;
}
