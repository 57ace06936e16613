import { AlertTriangle, ChevronLeft, ChevronRight, FileSpreadsheet, X } from "lucide-react";
import { useRef, useState } from "react";
import type { LabelElement } from "../../../labels/types";
import { Button } from "../../../widgets/Button";
import { readDataFile } from "./dataFile";
import { type DataRun, chosenRows, newDataRun, runProblems } from "./dataRun";

export interface DataSectionProps {
  run: DataRun | null;
  onChange: (run: DataRun | null) => void;
  elements: LabelElement[];
}

const whole = (text: string, fallback: number) => {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) ? n : fallback;
};

/**
 * "Data": a CSV file or spreadsheet whose rows each print the label once, placeholders filled in.
 * Nothing is mapped by hand: placeholders name the columns.
 */
export function DataSection({ run, onChange, elements }: DataSectionProps) {
  const [error, setError] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  const chosen = useRef<{ name: string; bytes: ArrayBuffer } | null>(null);

  const load = async (name: string, bytes: ArrayBuffer, sheet?: string) => {
    chosen.current = { name, bytes };
    const result = await readDataFile(name, bytes, sheet);
    if (!result.ok) {
      setError(result.error);
      onChange(null);
      return;
    }
    setError(null);
    const { read } = result;
    onChange(
      read.kind === "csv"
        ? { ...newDataRun(name, result.data), encoding: read.encoding ?? undefined }
        : { ...newDataRun(name, result.data), sheets: read.sheets, sheet: read.sheet ?? undefined },
    );
  };

  const update = (patch: Partial<DataRun>) => {
    if (run) onChange({ ...run, ...patch });
  };

  const rows = run ? chosenRows(run) : [];
  const problems = run ? runProblems(run, elements) : [];
  const step = (by: number) => run && update({ previewIndex: Math.max(0, Math.min(rows.length - 1, run.previewIndex + by)) });

  return (
    <section className="print-field print-data" aria-label="Data">
      <div className="print-caption">Data</div>
      <input
        ref={input}
        type="file"
        accept=".csv,text/csv,.xlsx,.ods"
        aria-label="CSV file"
        className="print-data-file"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          if (file) void file.arrayBuffer().then((bytes) => load(file.name, bytes));
        }}
      />
      {!run ? (
        <Button variant="secondary" size="sm" icon={<FileSpreadsheet size={14} />} onClick={() => input.current?.click()}>
          Choose CSV or spreadsheet…
        </Button>
      ) : (
        <>
          <div className="print-data-file-row">
            <FileSpreadsheet size={14} />
            <span className="print-data-name" title={run.fileName}>
              {run.fileName}
            </span>
            <span className="print-data-count">{`${String(run.data.rows.length)} rows`}</span>
            <Button variant="secondary" size="sm" aria-label="Remove the data" onClick={() => onChange(null)}>
              <X size={14} />
            </Button>
          </div>
          {run.encoding ? (
            <div className="print-data-encoding" data-testid="data-encoding">{`Read as ${run.encoding}`}</div>
          ) : null}
          {run.sheets && run.sheets.length > 1 ? (
            <div className="print-data-grid">
              <label htmlFor="data-sheet">Sheet</label>
              <select
                id="data-sheet"
                className="print-select"
                value={run.sheet ?? ""}
                onChange={(e) => chosen.current && void load(chosen.current.name, chosen.current.bytes, e.target.value)}
              >
                {run.sheets.map((name) => (
                  <option key={name} value={name}>
                    {name}
                  </option>
                ))}
              </select>
            </div>
          ) : null}
          <div className="print-data-columns" data-testid="data-columns">
            {run.data.columns.map((c) => (
              <span key={c} className="print-data-column">
                {c}
              </span>
            ))}
          </div>

          <div className="print-data-grid">
            <label htmlFor="data-serial-start">Serial start</label>
            <input
              id="data-serial-start"
              type="number"
              value={run.serial.start}
              onChange={(e) => update({ serial: { ...run.serial, start: whole(e.target.value, 1) } })}
            />
            <label htmlFor="data-serial-step">Step</label>
            <input
              id="data-serial-step"
              type="number"
              value={run.serial.step}
              onChange={(e) => update({ serial: { ...run.serial, step: whole(e.target.value, 1) } })}
            />
            <label htmlFor="data-serial-width">Digits</label>
            <input
              id="data-serial-width"
              type="number"
              min={0}
              max={32}
              value={run.serial.width}
              onChange={(e) => update({ serial: { ...run.serial, width: Math.max(0, Math.min(32, whole(e.target.value, 0))) } })}
            />
          </div>

          <div className="print-data-range">
            <label>
              <input type="radio" name="data-rows" checked={!run.range} onChange={() => update({ range: null, previewIndex: 0 })} />
              All rows
            </label>
            <label>
              <input
                type="radio"
                name="data-rows"
                checked={!!run.range}
                onChange={() => update({ range: { from: 1, to: run.data.rows.length }, previewIndex: 0 })}
              />
              Rows
            </label>
            <input
              type="number"
              aria-label="First row"
              min={1}
              disabled={!run.range}
              value={run.range?.from ?? 1}
              onChange={(e) => update({ range: { from: whole(e.target.value, 1), to: run.range?.to ?? run.data.rows.length }, previewIndex: 0 })}
            />
            <span>to</span>
            <input
              type="number"
              aria-label="Last row"
              min={1}
              disabled={!run.range}
              value={run.range?.to ?? run.data.rows.length}
              onChange={(e) => update({ range: { from: run.range?.from ?? 1, to: whole(e.target.value, 1) }, previewIndex: 0 })}
            />
          </div>

          <div className="print-data-grid">
            <label htmlFor="data-quantity">Quantity column</label>
            <select
              id="data-quantity"
              className="print-select"
              value={run.quantityColumn ?? ""}
              onChange={(e) => update({ quantityColumn: e.target.value || null })}
            >
              <option value="">None (copies for every row)</option>
              {run.data.columns.map((c) => (
                <option key={c} value={c}>
                  {c}
                </option>
              ))}
            </select>
          </div>

          {rows.length > 0 ? (
            <div className="print-data-step">
              <Button variant="secondary" size="sm" aria-label="Previous row" disabled={run.previewIndex <= 0} onClick={() => step(-1)}>
                <ChevronLeft size={14} />
              </Button>
              <span data-testid="data-preview-row">{`Row ${String(run.previewIndex + 1)} of ${String(rows.length)}`}</span>
              <Button
                variant="secondary"
                size="sm"
                aria-label="Next row"
                disabled={run.previewIndex >= rows.length - 1}
                onClick={() => step(1)}
              >
                <ChevronRight size={14} />
              </Button>
            </div>
          ) : null}
        </>
      )}
      {error || problems.length ? (
        <div className="print-data-problems" role="alert">
          <AlertTriangle size={14} />
          <span>{error ?? problems.join(" ")}</span>
        </div>
      ) : null}
    </section>
  );
}
