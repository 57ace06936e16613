import { AlertCircle, AlertTriangle } from "lucide-react";
import { useMemo } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import { missingFontText } from "../typeface/typefaces";
import { type DataRun, previewElements } from "./data/dataRun";
import { WARNINGS_LISTED, barcodeErrors, barcodeWarnings, missingCharactersText, moreWarningsText } from "./printWarnings";
import { useLeftOutPictures } from "./useLeftOutPictures";
import { useMissingCharacters } from "./useMissingCharacters";

export interface PrintWarningsProps {
  size: LabelSize;
  elements: LabelElement[];
  run: DataRun | null;
}

/** Barcodes that would carry another number than the one typed: the dialog refuses to print them. */
export function PrintErrors({ elements, run }: Omit<PrintWarningsProps, "size">) {
  const data = run?.data;
  const range = run?.range ?? null;
  const serial = run?.serial;
  const errors = useMemo(
    () => barcodeErrors(elements, data && serial ? { data, range, serial } : null),
    [elements, data, range, serial],
  );
  if (errors.length === 0) return null;
  const more = errors.length - WARNINGS_LISTED;
  return (
    <section className="print-warnings print-errors" role="alert" aria-label="Print errors">
      <AlertCircle size={15} aria-hidden="true" />
      <ul>
        {errors.slice(0, WARNINGS_LISTED).map((text) => (
          <li key={text}>{text}</li>
        ))}
        {more > 0 ? <li>{moreWarningsText(more)}</li> : null}
      </ul>
    </section>
  );
}

/** What will not print as the preview shows it. Printing stays possible. */
export function PrintWarnings({ size, elements, run }: PrintWarningsProps) {
  // Only what the check reads: stepping through the rows in the preview checks nothing again.
  const data = run?.data;
  const range = run?.range ?? null;
  const serial = run?.serial;
  const barcodes = useMemo(
    () => barcodeWarnings(elements, data && serial ? { data, range, serial } : null),
    [elements, data, range, serial],
  );
  // With data, the row the preview shows is the one rendered.
  const missing = useMissingCharacters({ size, elements: run ? previewElements(run, elements) : elements });
  const leftOut = useLeftOutPictures({ size, elements });
  if (barcodes.length === 0 && missing.characters.length === 0 && missing.fonts.length === 0 && leftOut.length === 0)
    return null;
  const more = barcodes.length - WARNINGS_LISTED;
  return (
    <section className="print-warnings" aria-label="Print warnings">
      <AlertTriangle size={15} aria-hidden="true" />
      <ul>
        {barcodes.slice(0, WARNINGS_LISTED).map((text) => (
          <li key={text}>{text}</li>
        ))}
        {more > 0 ? <li>{moreWarningsText(more)}</li> : null}
        {missing.characters.length > 0 ? <li>{missingCharactersText(missing.characters)}</li> : null}
        {missing.fonts.map((family) => (
          <li key={`font-${family}`}>{missingFontText(family)}</li>
        ))}
        {leftOut.map((text) => (
          <li key={text}>{text}</li>
        ))}
      </ul>
    </section>
  );
}
