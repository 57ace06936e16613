import { useEffect, useEffectEvent, useRef, useState } from "react";
import { type LatestOnly, latestOnly } from "./latestOnly";

/**
 * Keeps one view's preview image: re-made only when the key of its inputs
 * changes; the previous image stays until the new one is ready, a failure
 * shows nothing, and only the newest request counts.
 */
export function usePreviewImage(key: string, make: (isCurrent: () => boolean) => Promise<HTMLCanvasElement>): HTMLCanvasElement | null {
  const [image, setImage] = useState<HTMLCanvasElement | null>(null);
  const runner = useRef<LatestOnly<HTMLCanvasElement> | null>(null);
  const makeNow = useEffectEvent((isCurrent: () => boolean) => make(isCurrent));

  useEffect(() => {
    const r = latestOnly<HTMLCanvasElement>(setImage);
    runner.current = r;
    return () => {
      r.dispose();
      runner.current = null;
    };
  }, []);

  useEffect(() => {
    runner.current?.run((isCurrent) => makeNow(isCurrent));
  }, [key]);

  return image;
}
