import { usePrinterStore } from "../../../stores/printerStore";
import { progressFraction, progressText } from "../../../stores/printRun";
import { Button } from "../../../widgets/Button";
import "./progress.css";

/** The print under way in the print dialog: how far, how long still, and "Cancel". */
export function PrintRunProgress() {
  const run = usePrinterStore((s) => s.activeRun);
  if (!run) return null;
  const progress = run.progress;
  const percent = Math.round(progressFraction(progress) * 100);
  return (
    <div className="print-run-progress" data-testid="print-run-progress">
      <div className="print-run-progress-row">
        <span className="print-run-progress-text" role="status" aria-live="polite">
          {progressText(progress)}
        </span>
        <Button
          variant="secondary"
          size="sm"
          disabled={progress?.cancelling === true}
          onClick={() => void usePrinterStore.getState().cancelPrint()}
        >
          Cancel
        </Button>
      </div>
      <div className="run-progress-track" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
        <div className="run-progress-fill" style={{ width: `${String(percent)}%` }} />
      </div>
    </div>
  );
}
