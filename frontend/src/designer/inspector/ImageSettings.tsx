import { useEffect, useId, useRef, useState } from "react";
import { DEFAULT_THRESHOLD } from "../../hostRules/imageDots";
import { useDesignerStore } from "../designerStore";
import { useImagePreview } from "../image/useImagePreview";

/** A typed or slid threshold as stored: a whole number within 0..255. */
export function thresholdValue(v: unknown): number {
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : Number.NaN;
  return Number.isFinite(n) ? Math.min(255, Math.max(0, Math.round(n))) : DEFAULT_THRESHOLD;
}

/**
 * The threshold as a slider and a number. While the slider moves the element follows without
 * a history step per position; letting go records one step.
 */
export function ImageThreshold({ id, stored }: { id: string; stored: unknown }) {
  const fieldId = useId();
  const update = useDesignerStore((s) => s.updateElement);
  const value = thresholdValue(stored);
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <div className="prop-field prop-field-full">
      <label className="prop-label" htmlFor={fieldId}>
        Threshold (0–255)
      </label>
      <div className="prop-threshold">
        <input
          type="range"
          min={0}
          max={255}
          step={1}
          value={value}
          aria-label="Threshold slider"
          onChange={(e) => update(id, { threshold: thresholdValue(e.target.value) }, false)}
          onPointerUp={(e) => update(id, { threshold: thresholdValue(e.currentTarget.value) })}
          onKeyUp={(e) => update(id, { threshold: thresholdValue(e.currentTarget.value) })}
        />
        <input
          id={fieldId}
          type="number"
          className="prop-input"
          min={0}
          max={255}
          step={1}
          value={typed ?? String(value)}
          onChange={(e) => {
            setTyped(e.target.value);
            if (e.target.value.trim() !== "") update(id, { threshold: thresholdValue(e.target.value) });
          }}
          onBlur={() => setTyped(null)}
        />
      </div>
    </div>
  );
}

/** The picture as chosen beside the dots it prints, so a photo that prints as a blot is seen first. */
export function ImageComparison({ element }: { element: Record<string, unknown> }) {
  const result = useImagePreview(element);
  const dotsRef = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const canvas = dotsRef.current;
    if (!canvas || !result?.ok) return;
    canvas.width = result.width;
    canvas.height = result.height;
    canvas.getContext("2d")?.drawImage(result.image, 0, 0);
  }, [result]);
  const data = typeof element.data === "string" ? element.data : "";
  return (
    <div className="image-comparison">
      <figure>
        {data ? <img src={data} alt="Original picture" /> : null}
        <figcaption>Original</figcaption>
      </figure>
      <figure>
        {result && !result.ok ? (
          <p className="prop-warning" role="alert">
            {result.message}
          </p>
        ) : (
          <canvas ref={dotsRef} aria-label="Printed dots" />
        )}
        <figcaption>Printed (1-bit)</figcaption>
      </figure>
    </div>
  );
}
