import { useEffect, useState } from "react";
import { type ImageInputs, type ImageResult, imageInputs, imageResult } from "./imagePreview";

/** While the threshold slider moves, only where it rests is asked for. */
export const IMAGE_PREVIEW_DELAY_MS = 120;

/**
 * The element's 1-bit picture, or why it cannot be drawn; null until the first answer.
 * The previous picture stays while a changed one is made.
 */
export function useImagePreview(el: Record<string, unknown>): ImageResult | null {
  const inputs = imageInputs(el);
  const [shown, setShown] = useState<{ inputs: ImageInputs; result: ImageResult } | null>(null);
  const { data, W, H, dither, threshold, invert } = inputs;

  useEffect(() => {
    let current = true;
    const wanted: ImageInputs = { data, W, H, dither, threshold, invert };
    // The first picture comes at once; later changes wait for the slider to rest.
    const timer = setTimeout(
      () => {
        void imageResult(wanted).then((result) => {
          if (current) setShown({ inputs: wanted, result });
        });
      },
      shown === null ? 0 : IMAGE_PREVIEW_DELAY_MS,
    );
    return () => {
      current = false;
      clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [data, W, H, dither, threshold, invert]);

  return shown?.result ?? null;
}
