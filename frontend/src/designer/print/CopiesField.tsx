import { useState, type CSSProperties } from "react";
import { copiesFromField } from "./copies";

interface CopiesFieldProps {
  value: number;
  onChange: (copies: number) => void;
  max: number;
  id?: string;
  style?: CSSProperties;
  className?: string;
  "aria-label"?: string;
}

/**
 * A number field for copies. Each change stores the rule's number at once; the text typed stays
 * in the field while it has focus, so clearing it to type a new number works.
 */
export function CopiesField({ value, onChange, max, ...rest }: CopiesFieldProps) {
  const [text, setText] = useState(String(value));
  // A new number from outside shows, unless the text typed already reads as it.
  const [shown, setShown] = useState(value);
  if (!Object.is(shown, value)) {
    setShown(value);
    if (copiesFromField(text) !== value) setText(String(value));
  }
  return (
    <input
      type="number"
      min={1}
      max={max}
      step={1}
      inputMode="numeric"
      value={text}
      onChange={(e) => {
        setText(e.target.value);
        onChange(copiesFromField(e.target.value));
      }}
      onBlur={() => setText(String(value))}
      {...rest}
    />
  );
}
