import { useEffect, useEffectEvent } from "react";
import { catchPaste, elementsClipboardText, pasteElements, readClipboardElements, writeClipboardText } from "../clipboard/elementClipboard";
import { selectedIdsOf, useDesignerStore } from "../designerStore";
import { fitToWindow } from "../zoom/fitToWindow";
import { arrowDistance, clampedStep, designerKeyAction, isTypingTarget } from "./designerKeys";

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
  const shortcut = useEffectEvent((name: keyof DesignerShortcuts) => shortcuts[name]());
  useEffect(() => {
    const onKeyDown = (e: KeyboardEvent) => {
      if (e.defaultPrevented || e.isComposing) return;
      if (isTypingTarget(e.target) || isTypingTarget(document.activeElement)) return;
      // A dialog over the designer (print, save) keeps its keys.
      if (e.target instanceof Element && e.target.closest('[role="dialog"], [role="alertdialog"]')) return;
      const state = store.getState();
      const ids = selectedIdsOf(state);
      const chosen = new Set(ids);
      const selected = state.elements.filter((el) => chosen.has(el?.id));
      const action = designerKeyAction(e, selected.length > 0);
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
          state.duplicateSelection();
          break;
        case "remove":
          state.removeSelection();
          break;
        case "move": {
          const step = arrowDistance(state.snapToGrid, state.gridSize, action.large);
          const { dx, dy } = clampedStep(selected, action.dx * step, action.dy * step);
          state.moveSelection(dx, dy);
          break;
        }
        case "selectAll":
          state.selectAll();
          break;
        case "clearSelection":
          state.selectElements([]);
          break;
        case "fit":
          fitToWindow(store);
          break;
        case "copy":
        case "cut":
          if (selected.length > 0) {
            writeClipboardText(elementsClipboardText(selected));
            if (action.kind === "cut") state.removeSelection();
          }
          break;
        case "save":
          shortcut("onSave");
          break;
        case "print":
          shortcut("onPrint");
          break;
        case "import":
          shortcut("onImport");
          break;
      }
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [store]);
}
