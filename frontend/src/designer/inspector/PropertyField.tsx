import { useId, useState } from "react";
import { textField } from "../elementFields";
import type { FieldSpec, NumberFieldSpec, Option } from "./fieldTable";
import { formatNumberField, keepsDraft, readNumberField } from "./numberFields";

interface Props {
  spec: FieldSpec;
  stored: unknown;
  /** writes the value and answers what the store then holds */
  onStore: (value: unknown) => unknown;
}

/** One field of the Properties grid: writes on every change, then shows what was stored. */
export function PropertyField({ spec, stored, onStore }: Props) {
  const id = useId();
  const className = spec.full ? "prop-field prop-field-full" : "prop-field";

  if (spec.control === "check") {
    return (
      <label className={`${className} prop-check`} htmlFor={id}>
        <input id={id} type="checkbox" checked={stored === true} onChange={(e) => onStore(e.target.checked)} />
        <span>{spec.label}</span>
      </label>
    );
  }

  return (
    <div className={className}>
      <label className="prop-label" htmlFor={id}>
        {spec.label}
      </label>
      {spec.control === "number" ? (
        <NumberInput id={id} spec={spec} stored={stored} onStore={onStore} />
      ) : spec.control === "select" ? (
        <select id={id} className="prop-input" value={textField(stored)} onChange={(e) => onStore(e.target.value)}>
          <UnknownOption value={textField(stored)} options={spec.options} />
          {spec.options.map((o) => (
            <option key={o.value} value={o.value}>
              {o.text}
            </option>
          ))}
        </select>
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

function NumberInput({ id, spec, stored, onStore }: { id: string } & Omit<Props, "spec"> & { spec: NumberFieldSpec }) {
  // The text being typed, and what the store held right after it was written.
  const [draft, setDraft] = useState<{ text: string; stored: unknown } | null>(null);
  const shownValue = stored === undefined && spec.missingAs !== undefined ? spec.missingAs : stored;
  const shown =
    draft !== null && keepsDraft(draft.text, spec.rule, draft.stored, stored) ? draft.text : formatNumberField(shownValue, spec.rule);
  return (
    <input
      id={id}
      type="number"
      className="prop-input"
      value={shown}
      min={spec.min}
      max={spec.max}
      step={spec.step ?? "any"}
      onChange={(e) => {
        const text = e.target.value;
        setDraft({ text, stored: onStore(readNumberField(text, spec.rule)) });
      }}
      onBlur={() => setDraft(null)}
    />
  );
}
