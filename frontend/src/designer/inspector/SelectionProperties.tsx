import { ArrowDownToLine, ArrowUpToLine, Trash2 } from "lucide-react";
import type { LabelElement } from "../../labels/types";
import { Button } from "../../widgets/Button";
import { useDesignerStore } from "../designerStore";
import { fieldsOf } from "../elementFields";
import { typefaceOf } from "../typeface/typefaces";
import { sharedFields } from "./fieldTable";
import { PropertyField } from "./PropertyField";

/** A value every element holds alike, or undefined (the field then shows empty). */
function common(elements: readonly LabelElement[], key: string): unknown {
  const values = elements.map((e) => fieldsOf(e)[key] ?? (key === "rotation" ? 0 : undefined));
  return values.every((v) => v === values[0]) ? values[0] : undefined;
}

/** The Properties tab with several elements selected: the fields they share, each setting all of them. */
export function SelectionProperties({ elements }: { elements: LabelElement[] }) {
  const updateElements = useDesignerStore((s) => s.updateElements);
  const removeSelection = useDesignerStore((s) => s.removeSelection);
  const toFront = useDesignerStore((s) => s.bringSelectionToFront);
  const toBack = useDesignerStore((s) => s.sendSelectionToBack);
  const ids = elements.map((e) => e.id);
  const fields = sharedFields(
    elements.map((e) => fieldsOf(e).type),
    elements.every((e) => typefaceOf(fieldsOf(e)) === null),
  );
  return (
    <div className="properties">
      <div className="properties-header">
        <h3 className="properties-title">{`${String(elements.length)} elements selected`}</h3>
        <button type="button" className="properties-delete" title="Delete elements" aria-label="Delete elements" onClick={removeSelection}>
          <Trash2 size={15} aria-hidden="true" />
        </button>
      </div>
      <div className="properties-grid" key={ids.join(",")}>
        {fields.map((field) => (
          <PropertyField
            key={field.key}
            field={field}
            stored={common(elements, field.key)}
            onStore={(value) => {
              updateElements(ids, { [field.key]: value });
              const now = useDesignerStore.getState().elements.filter((e) => ids.includes(e?.id));
              return common(now, field.key);
            }}
          />
        ))}
      </div>
      <div className="properties-order">
        <Button variant="secondary" size="sm" icon={<ArrowUpToLine size={14} />} onClick={toFront}>
          Bring to Front
        </Button>
        <Button variant="secondary" size="sm" icon={<ArrowDownToLine size={14} />} onClick={toBack}>
          Send to Back
        </Button>
      </div>
    </div>
  );
}
