import { CheckCircle2 } from "lucide-react";
import { usePageNotice } from "../../widgets/usePageNotice";
import "./toast.css";

export const DESIGNER_TOAST_MS = 3500;

/** The designer's toast: one message for 3.5 s; a newer one replaces it and gets its own 3.5 s. */
export function useDesignerToast(): [string | null, (text: string) => void] {
  return usePageNotice(DESIGNER_TOAST_MS);
}

export function DesignerToast({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div className="designer-toast" role="status">
      <CheckCircle2 size={17} />
      <span>{text}</span>
    </div>
  );
}
