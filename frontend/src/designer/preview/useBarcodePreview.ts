import type { BarcodeElement } from "../../labels/types";
import { barcodeInputs, barcodeRequest } from "./previewRequests";
import { rasteriseBarcode } from "./rasterisers";
import { usePreviewImage } from "./usePreviewImage";

/** The element's barcode image at p px per mm, or null while none is ready or it cannot be made. */
export function useBarcodePreview(el: BarcodeElement, p: number): HTMLCanvasElement | null {
  const inputs = barcodeInputs(el, p);
  return usePreviewImage(JSON.stringify(inputs), (isCurrent) => rasteriseBarcode(barcodeRequest(inputs), isCurrent));
}
