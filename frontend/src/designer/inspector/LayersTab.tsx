import { ChevronsDown, ChevronsUp, Trash2 } from "lucide-react";
import type { MouseEvent } from "react";
import { useShallow } from "zustand/react/shallow";
import { selectedIdsOf, useDesignerStore } from "../designerStore";
import { fieldsOf, textField } from "../elementFields";
import { kindIcon } from "../kindIcons";
import { layerLabel } from "./layerLabel";

export function LayersTab() {
  const elements = useDesignerStore((s) => s.elements);
  const selectedIds = useDesignerStore(useShallow(selectedIdsOf));
  const setSelected = useDesignerStore((s) => s.setSelectedElement);
  const toggleSelected = useDesignerStore((s) => s.toggleSelected);
  const selectionToFront = useDesignerStore((s) => s.bringSelectionToFront);
  const selectionToBack = useDesignerStore((s) => s.sendSelectionToBack);
  const bringToFront = useDesignerStore((s) => s.bringToFront);
  const sendToBack = useDesignerStore((s) => s.sendToBack);
  const removeElement = useDesignerStore((s) => s.removeElement);

  if (elements.length === 0) return <p className="inspector-empty">No elements on canvas.</p>;

  // A row's buttons act alone: the click does not reach the row, so it does not select.
  const only = (action: () => void) => (e: MouseEvent) => {
    e.stopPropagation();
    action();
  };

  return (
    <ul className="layers" aria-label="Layers">
      {elements.map((el, i) => {
        const f = fieldsOf(el);
        const id = textField(f.id);
        const Icon = kindIcon(f.type);
        const selected = selectedIds.includes(id);
        // A row among several selected moves them all, keeping their order.
        const several = selected && selectedIds.length > 1;
        const label = layerLabel(el);
        return (
          <li
            key={`${i}:${id}`}
            className={selected ? "layer-row layer-row-selected" : "layer-row"}
            aria-current={selected ? "true" : undefined}
            onClick={(e) => (e.shiftKey || e.ctrlKey || e.metaKey ? toggleSelected(id) : setSelected(id))}
          >
            <Icon size={14} className="layer-icon" aria-hidden="true" />
            <span className="layer-label" title={label}>
              {label}
            </span>
            <span className="layer-actions">
              <button type="button" className="layer-button" title="Bring Forward" aria-label="Bring Forward" onClick={only(() => (several ? selectionToFront() : bringToFront(id)))}>
                <ChevronsUp size={13} aria-hidden="true" />
              </button>
              <button type="button" className="layer-button" title="Send Backward" aria-label="Send Backward" onClick={only(() => (several ? selectionToBack() : sendToBack(id)))}>
                <ChevronsDown size={13} aria-hidden="true" />
              </button>
              <button type="button" className="layer-button layer-button-danger" title="Delete" aria-label="Delete" onClick={only(() => removeElement(id))}>
                <Trash2 size={13} aria-hidden="true" />
              </button>
            </span>
          </li>
        );
      })}
    </ul>
  );
}
