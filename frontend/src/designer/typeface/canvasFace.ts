import type { FaceMetrics, Measure } from "../../hostRules/typefaceLayout";

// DejaVu Sans's own proportions (2048 units per em, ascent 1901, descent 483), for an
// engine that reports no font box, and widths guessed where there is no canvas at all.
const ASCENT_PER_EM = 1901 / 2048;
const DESCENT_PER_EM = 483 / 2048;
const WIDTH_PER_EM = 0.6;

let context: CanvasRenderingContext2D | null | undefined;

function measurer(): CanvasRenderingContext2D | null {
  if (context === undefined) {
    try {
      context = typeof document === "undefined" ? null : document.createElement("canvas").getContext("2d");
    } catch {
      context = null;
    }
  }
  return context;
}

const usable = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v) && v > 0;

/** Widths and line metrics of a canvas font, as the engine will draw it. */
export function canvasFace(font: string, emPx: number): { measure: Measure; metrics: FaceMetrics } {
  const ctx = measurer();
  if (!ctx) {
    return {
      measure: (text) => Array.from(text).length * emPx * WIDTH_PER_EM,
      metrics: { ascent: emPx * ASCENT_PER_EM, descent: emPx * DESCENT_PER_EM },
    };
  }
  ctx.font = font;
  const box = ctx.measureText("Hg");
  const metrics =
    usable(box.fontBoundingBoxAscent) && usable(box.fontBoundingBoxDescent)
      ? { ascent: box.fontBoundingBoxAscent, descent: box.fontBoundingBoxDescent }
      : { ascent: emPx * ASCENT_PER_EM, descent: emPx * DESCENT_PER_EM };
  return {
    measure: (text) => {
      ctx.font = font;
      return ctx.measureText(text).width;
    },
    metrics,
  };
}
