import { PlusSquare } from "lucide-react";
import { useDesignerStore } from "../designerStore";
import "../inspector/inspector.css";
import { KIND_ICONS } from "../kindIcons";
import { PALETTE_ENTRIES, startingElement } from "./startingElements";

export function AddElementsPalette() {
  const addElement = useDesignerStore((s) => s.addElement);

  const add = (kind: (typeof PALETTE_ENTRIES)[number]["kind"]) => {
    // The size is read at the click, so a just-changed page is honoured.
    addElement(startingElement(kind, useDesignerStore.getState().labelSize));
  };

  return (
    <section className="designer-section add-elements" aria-labelledby="add-elements-title">
      <h2 className="designer-section-title" id="add-elements-title">
        <PlusSquare size={13} aria-hidden="true" />
        Add Elements
      </h2>
      <div className="palette-grid">
        {PALETTE_ENTRIES.map(({ kind, text, tooltip }) => {
          const Icon = KIND_ICONS[kind];
          return (
            <button key={kind} type="button" className="palette-button" title={tooltip} onClick={() => add(kind)}>
              <Icon size={18} aria-hidden="true" />
              <span>{text}</span>
            </button>
          );
        })}
      </div>
    </section>
  );
}
