import { ArrowDownToLine, ArrowUpToLine, Trash2 } from "lucide-react";
import { Fragment } from "react";
import type { LabelElement } from "../../labels/types";
import { Button } from "../../widgets/Button";
import { useDesignerStore } from "../designerStore";
import { fieldsOf } from "../elementFields";
import { BarcodeContentNote } from "./BarcodeContentNote";
import { PrintedSizeNote } from "./PrintedSizeNote";
import { ImageComparison, ImageThreshold } from "./ImageSettings";
import { fieldsFor, settingsHeader } from "./fieldTable";
import { PropertyField } from "./PropertyField";
import { typefaceOf } from "../typeface/typefaces";

function storedField(id: string, key: string): unknown {
  const el = useDesignerStore.getState().elements.find((e) => fieldsOf(e).id === id);
  return fieldsOf(el)[key];
}

export function PropertiesTab({ element }: { element: LabelElement | undefined }) {
  const updateElement = useDesignerStore((s) => s.updateElement);
  const removeElement = useDesignerStore((s) => s.removeElement);
  const bringToFront = useDesignerStore((s) => s.bringToFront);
  const sendToBack = useDesignerStore((s) => s.sendToBack);

  if (!element) {
    return <p className="inspector-empty">Select an element on canvas to adjust its properties.</p>;
  }
  const f = fieldsOf(element);
  const id = element.id;

  return (
    <div className="properties">
      <div className="properties-header">
        <h3 className="properties-title">{settingsHeader(f.type)}</h3>
        <button
          type="button"
          className="properties-delete"
          title="Delete element"
          aria-label="Delete element"
          onClick={() => removeElement(id)}
        >
          <Trash2 size={15} aria-hidden="true" />
        </button>
      </div>
      {/* Keyed by element so a half-typed field never carries over to another element. */}
      <div className="properties-grid" key={id}>
        {fieldsFor(f.type, typefaceOf(f) !== null).map((field) => (
          <Fragment key={field.key}>
            <PropertyField
              field={field}
              stored={f[field.key]}
              onStore={(value) => {
                updateElement(id, { [field.key]: value });
                return storedField(id, field.key);
              }}
            />
            {f.type === "barcode" && field.key === "content" ? <BarcodeContentNote id={id} /> : null}
            {(f.type === "barcode" && field.key === "width") || (f.type === "qrcode" && field.key === "size") ? (
              <PrintedSizeNote id={id} />
            ) : null}
            {f.type === "image" && field.key === "dither" ? <ImageThreshold id={id} stored={f.threshold} /> : null}
          </Fragment>
        ))}
      </div>
      {f.type === "image" ? <ImageComparison element={f} /> : null}
      <div className="properties-order">
        <Button variant="secondary" size="sm" icon={<ArrowUpToLine size={14} />} onClick={() => bringToFront(id)}>
          Bring to Front
        </Button>
        <Button variant="secondary" size="sm" icon={<ArrowDownToLine size={14} />} onClick={() => sendToBack(id)}>
          Send to Back
        </Button>
      </div>
    </div>
  );
}
