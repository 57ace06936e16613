import { AlertCircle, CheckCircle2, Loader2, Printer, Scissors } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { errorText, isWebPreview } from "../../bridge/invoke";
import { usePrinterStore } from "../../stores/printerStore";
import { useSettingsStore } from "../../stores/settingsStore";
import { Button } from "../../widgets/Button";
import { Modal } from "../../widgets/Modal";
import { useDesignerStore } from "../designerStore";
import { printPreviewScale, scaleBadgeText } from "../printPreview/PrintPreview";
import { PrintedPaper } from "./PrintedPaper";
import { CopiesField } from "./CopiesField";
import { PrinterOutput } from "./PrinterOutput";
import { PrintErrors, PrintWarnings } from "./PrintWarnings";
import { barcodeErrors } from "./printWarnings";
import { COPIES_CAPPED_TEXT, DIALOG_COPIES_MAX, PRINTER_COPIES_MAX, copiesDown, copiesUp } from "./copies";
import { DataSection } from "./data/DataSection";
import { FieldsSection } from "./data/FieldsSection";
import { NEW_NUMBERING, type Numbering, promptLabelKey, rememberValues, rememberedValues } from "./data/fieldValues";
import { fillRow, missingValues, promptNames, unfilledFields, withFieldsShown } from "../../hostRules/placeholders";
import { PrintRunProgress } from "./progress/PrintRunProgress";
import { type DataRun, batchOf, batchSuccessText, labelCount, previewElements, runProblems } from "./data/dataRun";
import {
  PAPER_OPTIONS,
  type PaperType,
  type PrintChoices,
  SPEED_OPTIONS,
  labelNameBadge,
  printFailureText,
  printSuccessText,
  startingChoices,
} from "./printRules";
import "./print.css";

export const CLOSE_AFTER_SUCCESS_MS = 1500;

type Status = { kind: "success" | "error"; text: string } | null;

export interface PrintLabelDialogProps {
  open: boolean;
  onClose: () => void;
  /** Opens the "Connect Thermal Printer" dialog (this one is closed first). */
  onNeedPrinter: () => void;
}

/**
 * "Print Label". Mounted for as long as the designer page is shown: density, speed, paper
 * and auto-cut outlive closing and reopening; a failure's status is cleared at the next opening; copies start afresh
 * from the sidebar's Default Copies at each opening.
 */
export function PrintLabelDialog({ open, onClose, onNeedPrinter }: PrintLabelDialogProps) {
  const [choices, setChoices] = useState<PrintChoices>(() => startingChoices(useSettingsStore.getState()));
  const [copies, setCopies] = useState(() => useDesignerStore.getState().copies);
  const [status, setStatus] = useState<Status>(null);
  const [dataRun, setDataRun] = useState<DataRun | null>(null);
  // Opens on what prints; without a host there is only the simplified drawing.
  const [view, setView] = useState<"preview" | "output">("output");
  const [values, setValues] = useState<Record<string, string>>({});
  const [numbering, setNumbering] = useState<Numbering>(NEW_NUMBERING);
  // True while the dialog asks whether fields nothing fills print as typed.
  const [asTyped, setAsTyped] = useState(false);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const size = useDesignerStore((s) => s.labelSize);
  const elements = useDesignerStore((s) => s.elements);
  const device = usePrinterStore((s) => s.connectedDevice);
  const isPrinting = usePrinterStore((s) => s.isPrinting);

  const prompts = promptNames(elements);
  const labelKey = promptLabelKey(size.name, prompts);
  // What an opening, or another label while open, starts the dialog with; set while rendering.
  const [shown, setShown] = useState<{ open: boolean; labelKey: string } | null>(null);
  if (shown === null || shown.open !== open || shown.labelKey !== labelKey) {
    setShown({ open, labelKey });
    if (open && !shown?.open) {
      setCopies(useDesignerStore.getState().copies);
      // An earlier failure is old news once the dialog is opened again.
      setStatus((s) => (s?.kind === "error" ? null : s));
    }
    // The values last printed with this label are offered again.
    if (open) setValues(rememberedValues(labelKey));
    setAsTyped(false);
  }

  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const choose = (patch: Partial<PrintChoices>) => setChoices((c) => ({ ...c, ...patch }));

  const toConnection = () => {
    onClose();
    onNeedPrinter();
  };

  const printNow = async (typedAgreed: boolean) => {
    if (!usePrinterStore.getState().connectedDevice) {
      toConnection();
      return;
    }
    clearTimeout(closeTimer.current);
    setStatus(null);
    const { labelSize, elements: current } = useDesignerStore.getState();
    const printed = copies;
    const run = dataRun;
    const numbered = !run && numbering.on ? numbering : null;
    // Without data, fields nothing fills print as typed, once the user agreed.
    const unfilled = run || numbered ? [] : unfilledFields(current);
    if (unfilled.length && !typedAgreed) {
      setAsTyped(true);
      return;
    }
    setAsTyped(false);
    const given = Object.fromEntries(prompts.map((p) => [p, values[p] ?? ""]));
    try {
      if (run) {
        await usePrinterStore
          .getState()
          .printBatch({ size: labelSize, elements: current }, { copies: printed, ...choices }, { ...batchOf(run), values: given });
      } else if (numbered) {
        await usePrinterStore.getState().printBatch(
          { size: labelSize, elements: current },
          { copies: printed, ...choices },
          { rows: [], count: numbered.count, serial: numbered.serial, quantityColumn: null, values: given },
        );
      } else {
        await usePrinterStore
          .getState()
          .printDocument({ size: labelSize, elements: current }, { copies: printed, ...choices }, given);
      }
    } catch (error) {
      setStatus({ kind: "error", text: printFailureText(errorText(error)) });
      return;
    }
    if (prompts.length) rememberValues(labelKey, given);
    setStatus({
      kind: "success",
      text: run ? batchSuccessText(labelCount(run, printed)) : numbered ? batchSuccessText(numbered.count * printed) : printSuccessText(printed),
    });
    closeTimer.current = setTimeout(() => {
      onClose();
      setStatus(null);
    }, CLOSE_AFTER_SUCCESS_MS);
  };

  const scale = printPreviewScale(size.width, size.height);
  const numbered = !dataRun && numbering.on;
  const filled = dataRun ? previewElements(dataRun, elements) : numbered ? fillRow(elements, {}, numbering.serial, 0) : elements;
  // Dates as they would print now, prompts with the values typed.
  const shownElements = withFieldsShown(filled, new Date(), values);
  const missing = missingValues(prompts, values);
  const unfilled = dataRun || numbered ? [] : unfilledFields(elements);
  // With data, the preview shows the chosen row filled in, and bad data stops the print.
  // A symbol that would carry another number than the one typed is never printed.
  const refused = barcodeErrors(elements, dataRun).length > 0;
  const blocked = refused || (dataRun ? runProblems(dataRun, elements).length > 0 : false) || missing !== null;
  const printText = asTyped && unfilled.length
    ? "Print as typed"
    : dataRun
      ? `Print ${String(labelCount(dataRun, copies))} labels`
      : numbered
        ? `Print ${String(numbering.count * copies)} labels`
        : "Print Now";
  const footer = (
    <>
      <span className="print-footer-spacer" />
      {/* While a print goes on, closing leaves it going (the sidebar shows it); it is cancelled beside its count. */}
      <Button variant="secondary" onClick={onClose}>
        {isPrinting ? "Continue in background" : "Cancel"}
      </Button>
      <Button
        className="print-now"
        disabled={isPrinting || blocked}
        icon={isPrinting ? <Loader2 size={15} className="spin" /> : <Printer size={15} />}
        onClick={() => void printNow(asTyped)}
      >
        {isPrinting ? "Printing…" : printText}
      </Button>
    </>
  );

  return (
    <Modal
      open={open}
      onClose={onClose}
      title="Print Label"
      description="Preview and configure label output before sending to your thermal printer."
      maxWidth={780}
      footer={footer}
    >
      {/* A failure stands where the eye starts, not below the fold of the options. */}
      {status?.kind === "error" ? (
        <div className="print-status print-status-error print-status-top" role="alert">
          <AlertCircle size={16} />
          <span>{status.text}</span>
        </div>
      ) : null}
      <div className="print-columns">
        <div className="print-preview-column">
          <div className="print-preview-header">
            <span className="print-name-badge" data-testid="label-name-badge" title={labelNameBadge(size)}>
              {labelNameBadge(size)}
            </span>
            {/* The host draws the printer output; a browser preview has none. */}
            {isWebPreview() ? null : (
              <div className="print-view-tabs" role="tablist" aria-label="Preview view">
                <button
                  type="button"
                  role="tab"
                  className="print-view-tab"
                  aria-selected={view === "preview"}
                  onClick={() => setView("preview")}
                >
                  Preview
                </button>
                <button
                  type="button"
                  role="tab"
                  className="print-view-tab"
                  aria-selected={view === "output"}
                  onClick={() => setView("output")}
                >
                  Printer output
                </button>
              </div>
            )}
            <span className="print-scale-badge">{scaleBadgeText(scale)}</span>
          </div>
          <div className="print-preview-stage">
            {view === "output" && open && !isWebPreview() ? (
              <PrinterOutput
                document={{ size, elements: shownElements }}
                options={{ copies, ...choices }}
                scale={scale}
              />
            ) : (
              <PrintedPaper document={{ size, elements: shownElements }} />
            )}
          </div>
        </div>

        <div className="print-options-column">
          <div className="print-printer-card">
            <Printer size={18} className="print-printer-icon" />
            <div className="print-printer-text">
              <div className="print-printer-name">{device ? device.name : "No printer selected"}</div>
              <div className="print-printer-detail">{device ? device.detail : "Click Change to pick a USB or COM printer"}</div>
            </div>
            <Button variant="secondary" size="sm" onClick={toConnection}>
              Change
            </Button>
          </div>

          <div className="print-field">
            <label className="print-caption" htmlFor="print-copies">
              Copies
            </label>
            <div className="print-copies-row">
              <Button variant="secondary" size="sm" aria-label="One copy less" onClick={() => setCopies(copiesDown)}>
                −
              </Button>
              <CopiesField
                id="print-copies"
                className="print-copies-input"
                value={copies}
                max={DIALOG_COPIES_MAX}
                onChange={setCopies}
              />
              <Button variant="secondary" size="sm" aria-label="One copy more" onClick={() => setCopies(copiesUp)}>
                +
              </Button>
            </div>
            {copies > PRINTER_COPIES_MAX ? <p className="print-copies-note">{COPIES_CAPPED_TEXT}</p> : null}
          </div>

          <div className="print-field">
            <div className="print-caption-row">
              <label className="print-caption" htmlFor="print-density">
                Darkness (Density)
              </label>
              <span className="print-density-value">{choices.density} / 15</span>
            </div>
            <input
              id="print-density"
              type="range"
              min={1}
              max={15}
              step={1}
              value={choices.density}
              onChange={(e) => choose({ density: Number(e.target.value) })}
            />
          </div>

          <div className="print-field">
            <label className="print-caption" htmlFor="print-speed">
              Print Speed
            </label>
            <select
              id="print-speed"
              className="print-select"
              value={choices.speed}
              onChange={(e) => choose({ speed: Number(e.target.value) })}
            >
              {SPEED_OPTIONS.map((o) => (
                <option key={o.value} value={o.value}>
                  {o.text}
                </option>
              ))}
            </select>
          </div>

          <div className="print-field">
            <label className="print-caption" htmlFor="print-paper">
              Paper Media Type
            </label>
            <select
              id="print-paper"
              className="print-select"
              value={choices.paperType}
              onChange={(e) => choose({ paperType: e.target.value as PaperType })}
            >
              {PAPER_OPTIONS.map((o) => (
                <option key={o.value} value={o.value}>
                  {o.text}
                </option>
              ))}
            </select>
          </div>

          <label className="print-autocut-row" htmlFor="print-autocut">
            <Scissors size={15} />
            <span className="print-autocut-text">Auto-Cut Paper</span>
            <input
              id="print-autocut"
              type="checkbox"
              checked={choices.autoCut}
              onChange={(e) => choose({ autoCut: e.target.checked })}
            />
          </label>

          <DataSection run={dataRun} onChange={setDataRun} elements={elements} />

          <FieldsSection
            prompts={prompts}
            values={values}
            onValues={setValues}
            numbering={dataRun ? null : numbering}
            onNumbering={setNumbering}
          />
          {missing ? (
            <div className="print-data-problems" role="alert">
              <span>{missing}</span>
            </div>
          ) : null}
          {asTyped && unfilled.length ? (
            <div className="print-data-problems" role="alert">
              <span>{`Nothing fills ${unfilled.join(", ")} without data: print ${unfilled.length === 1 ? "it" : "them"} as typed?`}</span>
            </div>
          ) : null}

          <PrintErrors elements={elements} run={dataRun} />

          {/* Checked as they will print: dates of today, the values typed. */}
          <PrintWarnings size={size} elements={withFieldsShown(elements, new Date(), values)} run={dataRun} />

          <PrintRunProgress />

          {status?.kind === "success" ? (
            <div className="print-status print-status-success" role="status">
              <CheckCircle2 size={16} />
              <span>{status.text}</span>
            </div>
          ) : null}
        </div>
      </div>
    </Modal>
  );
}
