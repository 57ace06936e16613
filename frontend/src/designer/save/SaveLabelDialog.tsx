import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { Button } from "../../widgets/Button";
import { Modal } from "../../widgets/Modal";
import { useDesignerStore } from "../designerStore";
import { SAVE_CATEGORIES, type SaveFields, dimensionsLine, savedLabelFrom } from "./saveRules";
import "./save.css";

export interface SaveLabelDialogProps {
  open: boolean;
  onClose: () => void;
  /** The fields are the page's: export names its file after the name typed here. */
  fields: SaveFields;
  onFieldsChange: (fields: SaveFields) => void;
  /** Told the trimmed name once the label is kept on disk (a failed write is shown by the shell instead). */
  onSaved: (name: string) => void;
}

/** "Save Label to Library": always a new entry, never an overwrite. */
export function SaveLabelDialog({ open, onClose, fields, onFieldsChange, onSaved }: SaveLabelDialogProps) {
  const size = useDesignerStore((s) => s.labelSize);
  const count = useDesignerStore((s) => s.elements.length);
  const set = (patch: Partial<SaveFields>) => onFieldsChange({ ...fields, ...patch });
  const canSave = fields.name.trim() !== "";

  const save = async () => {
    if (!canSave) return;
    const { labelSize, elements } = useDesignerStore.getState();
    const library = useSavedLabelStore.getState();
    const stored = library.saveLabel(savedLabelFrom(fields, labelSize, elements));
    onClose();
    if (await library.persisted()) onSaved(stored.name);
  };

  const footer = (
    <>
      <span className="save-footer-spacer" />
      <Button variant="secondary" onClick={onClose}>
        Cancel
      </Button>
      <Button disabled={!canSave} onClick={() => void save()}>
        Save Label
      </Button>
    </>
  );

  return (
    <Modal
      open={open}
      onClose={onClose}
      title="Save Label to Library"
      description="Save your current layout and elements so you can reuse or reprint it anytime."
      maxWidth={460}
      footer={footer}
    >
      <form
        className="save-form"
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <label className="save-field">
          <span className="save-caption">Label Name *</span>
          <input
            className="save-input"
            type="text"
            placeholder="e.g. Summer Sale Price Tag"
            value={fields.name}
            onChange={(e) => set({ name: e.target.value })}
          />
        </label>
        <label className="save-field">
          <span className="save-caption">Category</span>
          <select className="save-input" value={fields.category} onChange={(e) => set({ category: e.target.value })}>
            {SAVE_CATEGORIES.map((c) => (
              <option key={c.value} value={c.value}>
                {c.text}
              </option>
            ))}
          </select>
        </label>
        <label className="save-field">
          <span className="save-caption">Description (Optional)</span>
          <textarea
            className="save-input save-textarea"
            rows={2}
            placeholder="e.g. 58x40mm thermal sticker with barcode and SKU"
            value={fields.description}
            onChange={(e) => set({ description: e.target.value })}
          />
        </label>
        <p className="save-dimensions">{dimensionsLine(size, count)}</p>
      </form>
    </Modal>
  );
}
