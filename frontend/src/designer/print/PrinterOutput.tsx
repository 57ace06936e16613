import { useEffect, useState } from "react";
import { errorText } from "../../bridge/invoke";
import type { PrinterModel, RenderedLabel } from "../../bridge/types";
import type { LabelDocument, PrintOptions } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDrawingPrinter } from "../canvas/drawingDpi";

/** Options change in quick steps (a density slider): render once they settle. */
export const RENDER_DELAY_MS = 150;

export interface PrinterOutputProps {
  document: LabelDocument;
  options: PrintOptions;
  /** Screen px per mm of the readable view, as the preview beside it uses. */
  scale: number;
}

type Shown =
  | { kind: "rendering" }
  | { kind: "label"; label: RenderedLabel; dotsPerMm: number }
  | { kind: "error"; text: string };

/**
 * "Printer output": the very job the printer would receive, drawn by the host dot for dot.
 * A readable size by default; "Dot for dot" shows one screen pixel per printer dot.
 */
export function PrinterOutput({ document, options, scale }: PrinterOutputProps) {
  const [shown, setShown] = useState<Shown>({ kind: "rendering" });
  const [dotForDot, setDotForDot] = useState(false);
  // The printer the canvas draws for, so both show the same dots.
  const printer = useDrawingPrinter();
  const request = JSON.stringify({ document, options, printer });

  useEffect(() => {
    let current = true;
    const timer = setTimeout(() => {
      const {
        document: doc,
        options: opts,
        printer: model,
      } = JSON.parse(request) as { document: LabelDocument; options: PrintOptions; printer: PrinterModel };
      usePrinterStore
        .getState()
        .renderDocument(doc, opts, model)
        .then(
          (label) => {
            if (current && label) setShown({ kind: "label", label, dotsPerMm: model.dotsPerMm });
          },
          (error: unknown) => {
            if (current) setShown({ kind: "error", text: errorText(error) });
          },
        );
    }, RENDER_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [request]);

  if (shown.kind === "error") {
    return (
      <div className="printer-output-message" role="alert">
        Could not render the label: {shown.text}
      </div>
    );
  }
  if (shown.kind === "rendering") return <div className="printer-output-message">Rendering…</div>;

  const { label, dotsPerMm } = shown;
  const width = dotForDot ? label.width : (label.width / dotsPerMm) * scale;
  return (
    <div className="printer-output">
      <div className="printer-output-bar">
        <span className="printer-output-size">
          {label.width} × {label.height} dots
        </span>
        <button
          type="button"
          className="printer-output-zoom"
          aria-pressed={dotForDot}
          onClick={() => setDotForDot((d) => !d)}
        >
          Dot for dot
        </button>
      </div>
      <div className="printer-output-scroll">
        <img
          className="printer-output-image"
          alt="Printer output"
          src={`data:image/png;base64,${label.png}`}
          width={Math.round(width)}
          style={{ width: `${String(width)}px` }}
        />
      </div>
      {label.diagnostics.length > 0 ? (
        <ul className="printer-output-notes" aria-label="Printer output notes">
          {label.diagnostics.map((d) => (
            <li key={`${String(d.line)}-${d.message}`}>
              Line {d.line}: {d.message}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
