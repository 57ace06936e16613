import { usePrinterStore } from "../stores/printerStore";
import { progressFraction, progressText } from "../stores/printRun";
import "../designer/print/progress/progress.css";

/** The print under way, small, in the sidebar's printer card (the print dialog may be closed). */
export function RunProgressBar() {
  const run = usePrinterStore((s) => s.activeRun);
  if (!run) return null;
  const percent = Math.round(progressFraction(run.progress) * 100);
  const text = progressText(run.progress);
  return (
    <span className="printer-card-run" data-testid="printer-card-run" title={text}>
      <span className="run-progress-track" role="progressbar" aria-label={text} aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
        <span className="run-progress-fill" style={{ width: `${String(percent)}%`, display: "block" }} />
      </span>
    </span>
  );
}
