import { CheckCircle2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useDesignerStore } from "../designerStore";
import { undoReplacement, useReplacedToast } from "./replaceDesign";
import "../toast/toast.css";

/** Longer than the designer's other toasts: there must be time to reach "Undo". */
export const REPLACED_TOAST_MS = 6000;

export function ReplacedToast() {
  const toast = useReplacedToast((s) => s.toast);
  const current = useDesignerStore((s) => s.history[s.historyIndex]);
  const [, setTick] = useState(0);
  useEffect(() => {
    if (!toast) return;
    const left = toast.at + REPLACED_TOAST_MS - Date.now();
    const timer = setTimeout(() => {
      if (useReplacedToast.getState().toast === toast) useReplacedToast.setState({ toast: null });
      setTick((n) => n + 1);
    }, Math.max(0, left));
    return () => clearTimeout(timer);
  }, [toast]);
  // eslint-disable-next-line react-hooks/purity -- a toast whose time ran out while the page was away is not shown again
  if (!toast || Date.now() - toast.at >= REPLACED_TOAST_MS) return null;
  return (
    <div className="designer-toast" role="status" data-testid="replaced-toast">
      <CheckCircle2 size={17} />
      <span>{toast.text}</span>
      {toast.canUndo && current === toast.after ? (
        <button type="button" className="designer-toast-undo" onClick={() => undoReplacement()}>
          Undo
        </button>
      ) : null}
    </div>
  );
}
