import { AlertTriangle } from "lucide-react";
import { useMemo } from "react";
import { barcodeProblems } from "../../labels/barcodeContent";
import { useDesignerStore } from "../designerStore";

/** Under a barcode's value: why the printer would skip this barcode, when it would. */
export function BarcodeContentNote({ id }: { id: string }) {
  const elements = useDesignerStore((s) => s.elements);
  // The number in the message counts the label's barcodes, so the whole list is read.
  const problem = useMemo(() => barcodeProblems(elements).find((p) => p.id === id), [elements, id]);
  if (!problem) return null;
  return (
    <p className="prop-field-full prop-warning" data-testid="barcode-content-note">
      <AlertTriangle size={13} aria-hidden="true" />
      <span>{problem.message}</span>
    </p>
  );
}
