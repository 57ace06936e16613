import { useId, useState } from "react";
import { textField } from "../elementFields";
import { AlignField } from "./AlignField";
import type { FieldSpec, NumberFieldSpec, Option } from "./fieldTable";
import { formatNumberField, keepsDraft, readNumberField } from "./numberFields";
import { TypefaceField } from "./TypefaceField";

interface Props {
  field: FieldSpec;
  stored: unknown;
  /** writes the value and answers what the store then holds */
  onStore: (value: unknown) => unknown;
}

/** One field of the Properties grid: writes on every change, then shows what was stored. */
export function PropertyField({ field, stored, onStore }: Props) {
  const id = useId();
  const className = field.full ? "prop-field prop-field-full" : "prop-field";

  if (field.control === "typeface") return <TypefaceField id={id} label={field.label} stored={stored} onStore={onStore} />;
  if (field.control === "align") return <AlignField label={field.label} stored={stored} onStore={onStore} />;

  if (field.control === "check") {
    return (
      <label className={`${className} prop-check`} htmlFor={id}>
        <input id={id} type="checkbox" checked={stored === true} onChange={(e) => onStore(e.target.checked)} />
        <span>{field.label}</span>
      </label>
    );
  }

  return (
    <div className={className}>
      <label className="prop-label" htmlFor={id}>
        {field.label}
      </label>
      {field.control === "number" ? (
        <NumberInput id={id} field={field} stored={stored} onStore={onStore} />
      ) : field.control === "select" ? (
        <select id={id} className="prop-input" value={textField(stored)} onChange={(e) => onStore(e.target.value)}>
          <UnknownOption value={textField(stored)} options={field.options} />
          {field.options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.text}
            </option>
          ))}
        </select>
      ) : field.control === "multiline" ? (
        <textarea
          id={id}
          className="prop-input prop-textarea"
          rows={Math.min(6, Math.max(2, textField(stored).split("\n").length))}
          value={textField(stored)}
          onChange={(e) => onStore(e.target.value)}
          onKeyDown={(e) => {
            // Enter starts a line; Ctrl+Enter hands the keys back to the canvas.
            if (e.key === "Enter" && (e.ctrlKey || e.metaKey)) {
              e.preventDefault();
              e.currentTarget.blur();
            }
          }}
        />
      ) : (
        <input id={id} type="text" className="prop-input" value={textField(stored)} onChange={(e) => onStore(e.target.value)} />
      )}
    </div>
  );
}

// A stored value no option names (from an imported file) is shown as it is, not replaced by the first option.
function UnknownOption({ value, options }: { value: string; options: readonly Option[] }) {
  if (options.some((o) => o.value === value)) return null;
  return (
    <option value={value} disabled hidden>
      {value}
    </option>
  );
}

function NumberInput({ id, field, stored, onStore }: { id: string } & Omit<Props, "field"> & { field: NumberFieldSpec }) {
  // The text being typed, and what the store held right after it was written.
  const [draft, setDraft] = useState<{ text: string; stored: unknown } | null>(null);
  const shownValue = stored === undefined && field.missingAs !== undefined ? field.missingAs : stored;
  const shown =
    draft !== null && keepsDraft(draft.text, field.rule, draft.stored, stored) ? draft.text : formatNumberField(shownValue, field.rule);
  return (
    <input
      id={id}
      type="number"
      className="prop-input"
      value={shown}
      min={field.min}
      max={field.max}
      step={field.step ?? "any"}
      onChange={(e) => {
        const text = e.target.value;
        setDraft({ text, stored: onStore(readNumberField(text, field.rule)) });
      }}
      onBlur={() => setDraft(null)}
    />
  );
}
