import { AlertCircle, AlertTriangle } from "lucide-react";
import { useMemo } from "react";
import { MAXICODE_SIZE_TEXT, barcodeProblems, maxicodeFrameDiffers, symbologyOf } from "../../hostRules/barcodeContent";
import { useDesignerStore } from "../designerStore";

/** Under a barcode's value: what is wrong with it (it will not print), or why the printer would skip it. */
export function BarcodeContentNote({ id }: { id: string }) {
  const elements = useDesignerStore((s) => s.elements);
  // The number in the message counts the label's barcodes, so the whole list is read.
  const problem = useMemo(() => barcodeProblems(elements).find((p) => p.id === id), [elements, id]);
  const element = elements.find((e) => e?.id === id) as { barcodeType?: unknown; width?: unknown; height?: unknown } | undefined;
  const sizeNote =
    element && symbologyOf(element.barcodeType) === "maxicode" && maxicodeFrameDiffers(element.width, element.height) ? (
      <p className="prop-field-full prop-warning" data-testid="maxicode-size-note">
        <AlertTriangle size={13} aria-hidden="true" />
        <span>{MAXICODE_SIZE_TEXT}</span>
      </p>
    ) : null;
  if (!problem) return sizeNote;
  return (
    <p
      className={`prop-field-full prop-warning${problem.severity === "error" ? " prop-error" : ""}`}
      data-testid="barcode-content-note"
      role={problem.severity === "error" ? "alert" : undefined}
    >
      {problem.severity === "error" ? <AlertCircle size={13} aria-hidden="true" /> : <AlertTriangle size={13} aria-hidden="true" />}
      <span>{problem.severity === "error" ? problem.reason : problem.message}</span>
    </p>
  );
}
