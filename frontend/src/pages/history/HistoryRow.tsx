import { AlertCircle, CheckCircle2, Clock, FileText, Pen, Play, Printer, Trash2 } from "lucide-react";
import { remainingButtonText } from "../../stores/printRun";
import { Button } from "../../widgets/Button";
import type { ShownJob } from "./historyEntries";
import { remainingOf } from "./remaining";
import { relativeTime } from "./relativeTime";

export function HistoryRow({
  job,
  reprinting,
  onReprint,
  onPrintRemaining,
  onEdit,
  onDelete,
}: {
  job: ShownJob;
  reprinting: boolean;
  onReprint: () => void;
  onPrintRemaining?: () => void;
  onEdit: () => void;
  onDelete: () => void;
}) {
  const ok = job.status === "success";
  const rest = remainingOf(job);
  return (
    <li className="history-row" data-job-id={job.id ?? ""}>
      <div className="qty-box">
        <span className="qty-count">{job.copies}x</span>
        <span className="qty-word">QTY</span>
      </div>
      <div className="history-body">
        <div className="history-title">
          <span className="history-name">{job.title}</span>
          <span className={`status-pill ${ok ? "status-pill-ok" : "status-pill-error"}`}>
            {ok ? <CheckCircle2 size={12} /> : <AlertCircle size={12} />}
            {ok ? "Printed" : "Error"}
          </span>
        </div>
        <div className="history-meta">
          <span className="meta-item">
            <Clock size={12} />
            {relativeTime(job.timestamp)}
          </span>
          <span className="meta-sep">•</span>
          <span className="meta-item">
            <Printer size={12} />
            {job.printerName}
          </span>
          <span className="meta-sep">•</span>
          <span className="meta-item">
            <FileText size={12} />
            {job.sizeText}
          </span>
          {job.errorMessage ? (
            <>
              <span className="meta-sep">•</span>
              <span className="meta-item meta-error">{job.errorMessage}</span>
            </>
          ) : null}
        </div>
      </div>
      <div className="history-actions">
        {job.document ? (
          <Button variant="secondary" size="sm" icon={<Play size={13} />} disabled={reprinting} onClick={onReprint}>
            {reprinting ? "Sending…" : "Reprint"}
          </Button>
        ) : null}
        {rest && onPrintRemaining ? (
          <Button variant="secondary" size="sm" disabled={reprinting} onClick={onPrintRemaining}>
            {remainingButtonText(rest.labels)}
          </Button>
        ) : null}
        <Button variant="secondary" size="sm" icon={<Pen size={13} />} tooltip="Open this label in Designer canvas" onClick={onEdit}>
          Edit
        </Button>
        <Button variant="ghost" size="sm" tooltip="Remove from history log" aria-label="Remove from history log" onClick={onDelete}>
          <Trash2 size={14} />
        </Button>
      </div>
    </li>
  );
}
