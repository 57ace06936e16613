import { useEffect } from "react";
import type { LabelElement } from "../../labels/types";
import { selectedElement, useDesignerStore } from "../designerStore";
import { arrowStep, designerKeyAction, isTypingTarget } from "./designerKeys";

const finite = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

/** The designer's keyboard, active while the component that calls it is shown. */
export function useDesignerKeys(store = useDesignerStore): void {
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.defaultPrevented || e.isComposing) return;
      if (isTypingTarget(e.target) || isTypingTarget(document.activeElement)) return;
      // A dialog over the designer (print, save) keeps its keys.
      if (e.target instanceof Element && e.target.closest('[role="dialog"], [role="alertdialog"]')) return;
      const state = store.getState();
      const selected: LabelElement | undefined = selectedElement(state);
      const action = designerKeyAction(e, selected !== undefined);
      if (!action) return;
      e.preventDefault();
      switch (action.kind) {
        case "undo":
          state.undo();
          break;
        case "redo":
          state.redo();
          break;
        case "duplicate":
          if (selected) state.duplicateElement(selected.id);
          break;
        case "remove":
          if (selected) state.removeElement(selected.id);
          break;
        case "move":
          if (selected) {
            const at = { x: finite(selected.x), y: finite(selected.y) };
            state.updateElement(selected.id, arrowStep(at, action.dx, action.dy));
          }
          break;
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [store]);
}
