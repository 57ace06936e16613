import { AlertTriangle } from "lucide-react";
import { BUNDLED_FONTS } from "../../bridge/preview";
import { useFontList } from "../typeface/fontList";
import { PRINTER_FONT, cssFamily, isMissing, missingFontText } from "../typeface/typefaces";

interface Props {
  id: string;
  label: string;
  stored: unknown;
  onStore: (value: unknown) => unknown;
}

/**
 * "Printer font" first, then the host's typefaces, each shown in its own face. Choosing the
 * printer's fonts takes the family off the record, so it stores exactly what it did before.
 */
export function TypefaceField({ id, label, stored, onStore }: Props) {
  const fonts = useFontList();
  const family = typeof stored === "string" && stored !== "" && stored !== PRINTER_FONT ? stored : null;
  // Until the host answers (or when it cannot), the bundled faces, which every machine has.
  const offered = fonts ?? BUNDLED_FONTS;
  const missing = family !== null && isMissing(family, fonts);
  return (
    <>
      <div className="prop-field prop-field-full">
        <label className="prop-label" htmlFor={id}>
          {label}
        </label>
        <select
          id={id}
          className="prop-input"
          value={family ?? PRINTER_FONT}
          onChange={(e) => onStore(e.target.value === PRINTER_FONT ? undefined : e.target.value)}
        >
          <option value={PRINTER_FONT}>Printer font</option>
          {family !== null && !offered.some((f) => f.family === family) ? (
            <option value={family} style={{ fontFamily: cssFamily(family, fonts) }}>
              {family}
            </option>
          ) : null}
          {offered.map((f) => (
            <option key={f.family} value={f.family} style={{ fontFamily: cssFamily(f.family, fonts) }}>
              {f.family}
            </option>
          ))}
        </select>
      </div>
      {missing ? (
        <p className="prop-field-full prop-warning" data-testid="missing-font-note">
          <AlertTriangle size={13} aria-hidden="true" />
          <span>{missingFontText(family)}</span>
        </p>
      ) : null}
    </>
  );
}
