import type { LabelDocument } from "../../labels/types";
import { numberField } from "../elementFields";
import { printPreviewScale } from "../printPreview/PrintPreview";
import { PrintPreview } from "../printPreview/PrintPreview";
import { roundHalfUp } from "../units";
import { useRenderedLabel } from "./useRenderedLabel";

const readPng = (_: LabelDocument, rendered: { png: string } | null) => rendered?.png ?? null;

/**
 * The paper view: the very dots the printer prints, laid over the paper's colour at the
 * preview's scale. Until the host has drawn them (and without one) the simplified drawing
 * stands in.
 */
export function PrintedPaper({ document }: { document: LabelDocument }) {
  const png = useRenderedLabel<string | null>(document, readPng, null);
  if (!png) return <PrintPreview size={document.size} elements={document.elements} />;
  const W = numberField(document.size.width, 0);
  const H = numberField(document.size.height, 0);
  const S = printPreviewScale(W, H);
  return (
    <div className="print-preview">
      <div
        className="print-preview-paper"
        data-testid="print-preview-paper"
        style={{ width: Math.max(0, roundHalfUp(W * S)), height: Math.max(0, roundHalfUp(H * S)), pointerEvents: "none" }}
      >
        <img
          className="printed-paper-dots"
          alt="The label's printed dots"
          src={`data:image/png;base64,${png}`}
          style={{ width: "100%", height: "100%", display: "block", mixBlendMode: "multiply" }}
        />
      </div>
    </div>
  );
}
