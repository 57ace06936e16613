import { CheckCircle2, Clock, Layers, Printer, RefreshCw, Trash2 } from "lucide-react";
import { systemTexts } from "../../shell/systemTexts";
import { SearchBox } from "../../widgets/SearchBox";
import { type ReactNode, useEffect, useState } from "react";
import { useNavigate } from "react-router-dom";
import { openCopy } from "../../designer/openLabel";
import { PageHeading } from "../../shell/PageHeading";
import { useJobHistoryStore } from "../../stores/jobHistoryStore";
import { usePrinterStore } from "../../stores/printerStore";
import { Button } from "../../widgets/Button";
import { PageNotice } from "../../widgets/PageNotice";
import { confirmBox } from "../../widgets/systemBoxes";
import { HISTORY_NOTICE_MS, usePageNotice } from "../../widgets/usePageNotice";
import { type StatusFilter, filterHistory, firstWord, historyCounts } from "./historyFilter";
import { type ShownJob, shownJobs } from "./historyEntries";
import { HistoryRow } from "./HistoryRow";
import { printRemaining } from "./remaining";
import { reprintJob } from "./reprint";
import "./history.css";

// A history restored from elsewhere may hold thousands of entries; they are drawn
// a page at a time so the window stays quick.
export const HISTORY_ROWS_AT_ONCE = 200;

export function HistoryPage() {
  const navigate = useNavigate();
  const jobs = useJobHistoryStore((s) => s.jobs);
  const device = usePrinterStore((s) => s.connectedDevice);
  const queueCount = usePrinterStore((s) => s.activeQueueJobs.length);
  const [filter, setFilter] = useState<StatusFilter>("all");
  const [search, setSearch] = useState("");
  const [reprintingId, setReprintingId] = useState<string | null>(null);
  const [rowLimit, setRowLimit] = useState(HISTORY_ROWS_AT_ONCE);
  const [notice, showNotice] = usePageNotice(HISTORY_NOTICE_MS);

  useEffect(() => {
    void usePrinterStore.getState().fetchQueue();
  }, []);

  const counts = historyCounts(jobs);
  const shown = filterHistory(shownJobs(jobs), filter, search);

  const clearHistory = async () => {
    if (!confirmBox("Clear all print history records?")) return;
    const history = useJobHistoryStore.getState();
    history.clearHistory();
    if (await history.persisted()) showNotice("Print history cleared.");
  };

  const reprint = async (job: ShownJob, send: (job: ShownJob) => Promise<string> = reprintJob) => {
    const ready = job.document && usePrinterStore.getState().connectedDevice;
    if (ready) setReprintingId(job.key);
    try {
      showNotice(await send(job));
    } finally {
      if (ready) setReprintingId(null);
    }
  };

  const remove = (job: ShownJob) => {
    const history = useJobHistoryStore.getState();
    if (job.id !== undefined) history.deleteJob(job.id);
    else history.deleteEntry(job.entry);
  };

  // The count would otherwise keep showing the cleared jobs until the next "Refresh Queue".
  const clearQueue = async () => {
    const printer = usePrinterStore.getState();
    await printer.clearPrinterQueue();
    await printer.fetchQueue();
  };

  const edit = (job: ShownJob) => {
    if (job.document) openCopy(job.document);
    navigate("/designer");
  };

  const tabs: { id: StatusFilter; text: string }[] = [
    { id: "all", text: `All (${counts.total})` },
    { id: "success", text: `Success (${counts.successful})` },
    { id: "failed", text: `Failed (${counts.failed})` },
  ];

  return (
    <div className="page history-page">
      <PageHeading
        title="Print History & Queue"
        subtitle="Audit log of dispatched labels, thermal print status, and system spooler monitor"
        actions={
          <>
            <Button variant="secondary" icon={<RefreshCw size={16} />} onClick={() => void usePrinterStore.getState().fetchQueue()}>
              Refresh Queue
            </Button>
            {jobs.length > 0 ? (
              <Button variant="secondary" icon={<Trash2 size={16} />} onClick={() => void clearHistory()}>
                Clear History
              </Button>
            ) : null}
          </>
        }
      />

      <PageNotice text={notice} />

      <div className="stat-grid">
        <StatCard icon={<Clock size={18} />} value={counts.total} label="Total Jobs Dispatched" />
        <StatCard icon={<CheckCircle2 size={18} />} value={counts.successful} label="Successful Prints" />
        <StatCard
          icon={<Printer size={18} />}
          value={<span title={device ? device.name : "Offline"}>{device ? firstWord(device.name) : "None"}</span>}
          label={device ? "Active Printer" : "No Printer Connected"}
        />
        <StatCard
          icon={<Layers size={18} />}
          tone={queueCount > 0 ? "error" : undefined}
          value={
            <>
              {queueCount}
              {queueCount > 0 ? (
                <Button variant="destructive" size="sm" onClick={() => void clearQueue()}>
                  Clear
                </Button>
              ) : null}
            </>
          }
          label={queueCount > 0 ? "⚠️ Stuck Queue Jobs" : systemTexts().spoolerQueue}
        />
      </div>

      <div className="history-filters">
        <div className="history-tabs" role="tablist">
          {tabs.map((t) => (
            <button
              key={t.id}
              type="button"
              role="tab"
              aria-selected={filter === t.id}
              className={`history-tab${filter === t.id ? " history-tab-active" : ""}`}
              onClick={() => setFilter(t.id)}
            >
              {t.text}
            </button>
          ))}
        </div>
        <SearchBox placeholder="Search history by name..." value={search} onChange={setSearch} width={260} />
      </div>

      {shown.length === 0 ? (
        <div className="history-empty">
          <Clock size={34} className="history-empty-icon" />
          <h3>No print jobs found</h3>
          <p>Labels dispatched to your thermal printers will appear here automatically.</p>
          <Button onClick={() => navigate("/designer")}>Create New Label</Button>
        </div>
      ) : (
        <ul className="history-list" data-testid="history-list">
          {shown.slice(0, rowLimit).map((job) => (
            <HistoryRow
              key={job.key}
              job={job}
              reprinting={reprintingId === job.key}
              onReprint={() => void reprint(job)}
              onPrintRemaining={() => void reprint(job, printRemaining)}
              onEdit={() => edit(job)}
              onDelete={() => remove(job)}
            />
          ))}
        </ul>
      )}
      {shown.length > rowLimit ? (
        <div className="history-more">
          <Button variant="secondary" onClick={() => setRowLimit(rowLimit + HISTORY_ROWS_AT_ONCE)}>
            {`Show more (${shown.length - rowLimit} not shown)`}
          </Button>
        </div>
      ) : null}
    </div>
  );
}

function StatCard({ icon, value, label, tone }: { icon: ReactNode; value: ReactNode; label: string; tone?: "error" }) {
  return (
    <div className={`card stat-card${tone === "error" ? " stat-card-error" : ""}`}>
      <span className="icon-tile stat-icon">{icon}</span>
      <div className="stat-text">
        <div className="stat-value">{value}</div>
        <div className="stat-label">{label}</div>
      </div>
    </div>
  );
}
