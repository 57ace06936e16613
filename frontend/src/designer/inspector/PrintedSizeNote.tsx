import { AlertTriangle } from "lucide-react";
import { useEffect, useState } from "react";
import type { LabelElement } from "../../labels/types";
import { useDrawingPrinter } from "../canvas/drawingDpi";
import { canvasDots } from "../canvas/useElementDots";
import { useDesignerStore } from "../designerStore";
import { printedSizeWarning } from "./printedSize";

/** Under a barcode's width or a QR code's size: the width it prints at, when whole dots fall short of the frame. */
export function PrintedSizeNote({ id }: { id: string }) {
  const element = useDesignerStore((s) => s.elements.find((e) => e?.id === id)) as LabelElement | undefined;
  const size = useDesignerStore((s) => s.labelSize);
  const printer = useDrawingPrinter();
  const [text, setText] = useState<string | null>(null);

  useEffect(() => {
    if (!element || (element.type !== "barcode" && element.type !== "qrcode")) return;
    let current = true;
    const f = element as unknown as Record<string, unknown>;
    const frame = element.type === "qrcode" ? f.size : f.width;
    void canvasDots.picture(element, size, printer).then((picture) => {
      if (!current) return;
      setText(
        picture
          ? printedSizeWarning({
              kind: element.type as "barcode" | "qrcode",
              frameMm: typeof frame === "number" && Number.isFinite(frame) ? frame : null,
              rotation: Number(f.rotation) || 0,
              inkWidth: picture.width,
              inkHeight: picture.height,
              dotsPerMm: picture.dotsPerMm,
            })
          : null,
      );
    });
    return () => {
      current = false;
    };
  }, [element, size, printer]);

  if (!text) return null;
  return (
    <p className="prop-field-full prop-warning" data-testid="printed-size-note">
      <AlertTriangle size={13} aria-hidden="true" />
      <span>{text}</span>
    </p>
  );
}
