import { useEffect, useRef } from "react";
import type { LabelElement } from "../../labels/types";
import { catchPaste, elementsClipboardText, pasteElements, readClipboardElements, writeClipboardText } from "../clipboard/elementClipboard";
import { selectedElement, useDesignerStore } from "../designerStore";
import { arrowStep, designerKeyAction, isTypingTarget } from "./designerKeys";

const finite = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

/** The page's own actions behind Ctrl+S, Ctrl+P and Ctrl+O. */
export interface DesignerShortcuts {
  onSave: () => void;
  onPrint: () => void;
  onImport: () => void;
}

const NO_SHORTCUTS: DesignerShortcuts = { onSave: () => {}, onPrint: () => {}, onImport: () => {} };

/** The designer's keyboard, active while the component that calls it is shown. */
export function useDesignerKeys(store = useDesignerStore, shortcuts: DesignerShortcuts = NO_SHORTCUTS): void {
  // The page's handlers change with every render; the listener stays.
  const current = useRef(shortcuts);
  current.current = shortcuts;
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
      // The engine's own paste must happen, into the area that catches it.
      if (action.kind === "paste") {
        catchPaste((text) => {
          const elements = readClipboardElements(text);
          if (elements) pasteElements(elements, store);
        });
        return;
      }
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
        case "copy":
        case "cut":
          if (selected) {
            writeClipboardText(elementsClipboardText([selected]));
            if (action.kind === "cut") state.removeElement(selected.id);
          }
          break;
        case "save":
          current.current.onSave();
          break;
        case "print":
          current.current.onPrint();
          break;
        case "import":
          current.current.onImport();
          break;
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [store]);
}
