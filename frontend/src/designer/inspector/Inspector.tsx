import { Layers, SlidersHorizontal } from "lucide-react";
import { useState } from "react";
import type { LabelElement } from "../../labels/types";
import { useShallow } from "zustand/react/shallow";
import { type DesignerState, selectedIdsOf, useDesignerStore } from "../designerStore";
import { fieldsOf } from "../elementFields";
import { LayersTab } from "./LayersTab";
import { PropertiesTab } from "./PropertiesTab";
import { SelectionProperties } from "./SelectionProperties";
import "./inspector.css";

type Tab = "properties" | "layers";

// Null-safe: a list read from a file may hold entries that are no records at all.
function selectedOf(s: Pick<DesignerState, "elements" | "selectedElementId">): LabelElement | undefined {
  if (s.selectedElementId === null) return undefined;
  return s.elements.find((e) => fieldsOf(e).id === s.selectedElementId);
}

/** The designer's right-hand column: the selected element's properties, or the layer list. */
export function Inspector() {
  // Page state: every visit starts on Properties.
  const [tab, setTab] = useState<Tab>("properties");
  const count = useDesignerStore((s) => s.elements.length);
  const element = useDesignerStore(selectedOf);
  const several = useDesignerStore(
    useShallow((s) => {
      const ids = new Set(selectedIdsOf(s));
      return ids.size > 1 ? s.elements.filter((e) => ids.has(fieldsOf(e).id as string)) : [];
    }),
  );

  const tabs: { id: Tab; text: string; Icon: typeof Layers }[] = [
    { id: "properties", text: "Properties", Icon: SlidersHorizontal },
    { id: "layers", text: `Layers (${count})`, Icon: Layers },
  ];

  return (
    <div className="inspector">
      <div className="inspector-tabs" role="tablist">
        {tabs.map(({ id, text, Icon }) => (
          <button
            key={id}
            type="button"
            role="tab"
            id={`inspector-tab-${id}`}
            aria-selected={tab === id}
            aria-controls="inspector-panel"
            className={tab === id ? "inspector-tab inspector-tab-active" : "inspector-tab"}
            onClick={() => setTab(id)}
          >
            <Icon size={14} aria-hidden="true" />
            {text}
          </button>
        ))}
      </div>
      <div className="inspector-body" role="tabpanel" id="inspector-panel" aria-labelledby={`inspector-tab-${tab}`}>
        {tab !== "properties" ? (
          <LayersTab />
        ) : several.length > 1 ? (
          <SelectionProperties elements={several} />
        ) : (
          <PropertiesTab element={element} />
        )}
      </div>
    </div>
  );
}
