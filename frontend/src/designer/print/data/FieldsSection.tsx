import type { Numbering } from "./fieldValues";

export interface FieldsSectionProps {
  prompts: string[];
  values: Record<string, string>;
  onValues: (values: Record<string, string>) => void;
  /** Numbering without data; left out while a data file is chosen. */
  numbering: Numbering | null;
  onNumbering: (numbering: Numbering) => void;
}

const whole = (text: string, fallback: number) => {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) ? n : fallback;
};

/** The values a label asks for at print time, and "Number labels" without a data file. */
export function FieldsSection({ prompts, values, onValues, numbering, onNumbering }: FieldsSectionProps) {
  return (
    <>
      {prompts.length ? (
        <section className="print-field print-prompts" aria-label="Values to print">
          {prompts.map((name) => (
            <div className="print-data-grid" key={name}>
              <label htmlFor={`prompt-${name}`}>{name}</label>
              <input
                id={`prompt-${name}`}
                type="text"
                value={values[name] ?? ""}
                onChange={(e) => onValues({ ...values, [name]: e.target.value })}
              />
            </div>
          ))}
        </section>
      ) : null}
      {numbering ? (
        <section className="print-field print-numbering" aria-label="Number labels">
          <label className="print-autocut-row">
            <span className="print-autocut-text">Number labels</span>
            <input
              type="checkbox"
              aria-label="Number labels"
              checked={numbering.on}
              onChange={(e) => onNumbering({ ...numbering, on: e.target.checked })}
            />
          </label>
          {numbering.on ? (
            <div className="print-data-grid">
              <label htmlFor="number-from">From</label>
              <input
                id="number-from"
                type="number"
                value={numbering.serial.start}
                onChange={(e) => onNumbering({ ...numbering, serial: { ...numbering.serial, start: whole(e.target.value, 1) } })}
              />
              <label htmlFor="number-step">Step</label>
              <input
                id="number-step"
                type="number"
                value={numbering.serial.step}
                onChange={(e) => onNumbering({ ...numbering, serial: { ...numbering.serial, step: whole(e.target.value, 1) } })}
              />
              <label htmlFor="number-digits">Digits</label>
              <input
                id="number-digits"
                type="number"
                min={0}
                max={32}
                value={numbering.serial.width}
                onChange={(e) =>
                  onNumbering({
                    ...numbering,
                    serial: { ...numbering.serial, width: Math.max(0, Math.min(32, whole(e.target.value, 0))) },
                  })
                }
              />
              <label htmlFor="number-count">How many</label>
              <input
                id="number-count"
                type="number"
                min={1}
                value={numbering.count}
                onChange={(e) => onNumbering({ ...numbering, count: Math.max(1, Math.min(1000000, whole(e.target.value, 1))) })}
              />
            </div>
          ) : null}
        </section>
      ) : null}
    </>
  );
}
