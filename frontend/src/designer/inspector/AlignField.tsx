import { AlignCenter, AlignLeft, AlignRight } from "lucide-react";
import { alignOf } from "../../hostRules/typefaceLayout";

const CHOICES = [
  { value: "left", title: "Align left", Icon: AlignLeft },
  { value: "center", title: "Align centre", Icon: AlignCenter },
  { value: "right", title: "Align right", Icon: AlignRight },
] as const;

interface Props {
  label: string;
  stored: unknown;
  onStore: (value: unknown) => unknown;
}

/** A text's alignment within its width: three buttons, the stored one pressed. */
export function AlignField({ label, stored, onStore }: Props) {
  const current = alignOf(stored);
  return (
    <div className="prop-field">
      <span className="prop-label">{label}</span>
      <div className="prop-align" role="group" aria-label={label}>
        {CHOICES.map(({ value, title, Icon }) => (
          <button
            key={value}
            type="button"
            className={value === current ? "prop-align-button prop-align-active" : "prop-align-button"}
            title={title}
            aria-label={title}
            aria-pressed={value === current}
            onClick={() => onStore(value)}
          >
            <Icon size={15} aria-hidden="true" />
          </button>
        ))}
      </div>
    </div>
  );
}
