import type { QrCodeElement } from "../../labels/types";
import { qrInputs, qrRequest } from "./previewRequests";
import { rasteriseQr } from "./rasterisers";
import { usePreviewImage } from "./usePreviewImage";

/** The element's QR image at p px per mm, or null while none is ready or it cannot be made. */
export function useQrPreview(el: QrCodeElement, p: number): HTMLCanvasElement | null {
  const inputs = qrInputs(el, p);
  return usePreviewImage(JSON.stringify(inputs), (isCurrent) => rasteriseQr(qrRequest(inputs), isCurrent));
}
