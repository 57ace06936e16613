import { ScanSearch } from "lucide-react";
import type { DotsPerMm, PrinterLanguage } from "../bridge/types";
import { PRINTER_LANGUAGES, PRINTER_RESOLUTIONS, dpiOf, printerModelOf, printerModelText } from "../stores/printerModel";
import { usePrinterStore } from "../stores/printerStore";
import { Button } from "../widgets/Button";

/** The connected printer's language and resolution: shown, chosen by hand, or asked of the printer. */
export function PrinterModelPicker() {
  const device = usePrinterStore((s) => s.connectedDevice);
  const isIdentifying = usePrinterStore((s) => s.isIdentifying);
  const note = usePrinterStore((s) => s.identityNote);
  const { setPrinterModel, detectPrinterModel } = usePrinterStore.getState();
  if (!device) return null;
  const model = printerModelOf(device);

  return (
    <div className="printer-model" data-testid="printer-model">
      <span className="printer-model-text">{printerModelText(model)}</span>
      <label className="printer-model-field">
        Language
        <select
          aria-label="Printer language"
          value={model.language}
          onChange={(e) => setPrinterModel({ language: e.target.value as PrinterLanguage })}
        >
          {PRINTER_LANGUAGES.map((language) => (
            <option key={language} value={language}>
              {language.toUpperCase()}
            </option>
          ))}
        </select>
      </label>
      <label className="printer-model-field">
        Resolution
        <select
          aria-label="Printer resolution"
          value={String(model.dotsPerMm)}
          onChange={(e) => setPrinterModel({ dotsPerMm: Number(e.target.value) as DotsPerMm })}
        >
          {PRINTER_RESOLUTIONS.map((dots) => (
            <option key={dots} value={String(dots)}>
              {`${String(dpiOf(dots))} dpi`}
            </option>
          ))}
        </select>
      </label>
      <Button
        variant="secondary"
        size="sm"
        icon={<ScanSearch size={14} />}
        tooltip="Ask the printer which language and resolution it has (prints nothing)"
        disabled={isIdentifying}
        onClick={() => void detectPrinterModel(true)}
      >
        {isIdentifying ? "Detecting…" : "Detect"}
      </Button>
      {note ? <span className="printer-model-note">{note}</span> : null}
    </div>
  );
}
