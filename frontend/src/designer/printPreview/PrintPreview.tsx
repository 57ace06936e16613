import type { LabelElement, LabelSize } from "../../labels/types";
import { fieldsOf, numberField } from "../elementFields";
import { LabelSketch } from "../sketch/LabelSketch";
import { roundHalfUp } from "../units";
import "./printPreview.css";
import { printPreviewScale, scaleBadgeText } from "./printPreviewRules";

export { printPreviewScale, scaleBadgeText };

interface Props {
  size: LabelSize;
  elements: LabelElement[];
  /** also show the scale badge above the paper; the print dialog shows it in its own header */
  showBadge?: boolean;
}

const px = (v: number) => Math.max(0, v);

/**
 * The paper of the print preview, to scale, with the label's sketch on it: what stands in for
 * the printed dots until the host has drawn them, and without a host. Takes no mouse input.
 */
export function PrintPreview({ size, elements, showBadge = false }: Props) {
  const page = fieldsOf(size);
  const W = numberField(page.width, 0);
  const H = numberField(page.height, 0);
  const S = printPreviewScale(W, H);
  const width = px(roundHalfUp(W * S));
  const height = px(roundHalfUp(H * S));
  return (
    <div className="print-preview">
      {showBadge ? <span className="print-preview-badge">{scaleBadgeText(S)}</span> : null}
      <div className="print-preview-paper" data-testid="print-preview-paper" style={{ width, height, pointerEvents: "none" }}>
        <LabelSketch size={size} elements={elements} maxW={width} maxH={height} framed={false} />
      </div>
    </div>
  );
}
