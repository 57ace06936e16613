import { Activity, Loader2 } from "lucide-react";
import type { PrinterDevice } from "../bridge/types";
import { usePrinterStore } from "../stores/printerStore";
import { Button } from "../widgets/Button";
import { baudRateChoices, baudRateOptionText } from "./devicePresentation";
import { healthMessage, healthPillText, healthPillTone, printerStatusLine } from "./health";

export function HealthPanel({
  device,
  clearing,
  onFlush,
}: {
  device: PrinterDevice;
  clearing: boolean;
  onFlush: () => void;
}) {
  // A probe of another device says nothing about this one.
  const diagnostic = usePrinterStore((s) => (s.diagnosticFor === device.id ? s.diagnostic : null));
  const isProbing = usePrinterStore((s) => s.isProbing);
  const queueJobs = usePrinterStore((s) => s.activeQueueJobs);
  const baudRate = usePrinterStore((s) => s.baudRate);
  const setBaudRate = usePrinterStore((s) => s.setBaudRate);
  const probeDevice = usePrinterStore((s) => s.probeDevice);
  const printerStatus = usePrinterStore((s) => s.printerStatus);

  const message = healthMessage(diagnostic);
  const statusLine = isProbing ? null : printerStatusLine(printerStatus);
  const stuck = device.deviceType === "spooler" && diagnostic !== null && diagnostic.jobCount > 0;

  const retest = () => {
    const connected = usePrinterStore.getState().connectedDevice;
    if (connected) void probeDevice(connected);
  };

  return (
    <section className="health-panel" aria-label="Live Connection Health">
      <div className="health-head">
        <h3 className="health-title">
          <Activity size={16} />
          <span>Live Connection Health: {device.name}</span>
        </h3>
        <span className={`health-pill health-pill-${healthPillTone(diagnostic)}`} data-testid="health-pill">
          {isProbing ? <Loader2 size={12} className="spin" /> : null}
          {healthPillText(diagnostic, isProbing)}
        </span>
      </div>
      <p className={message.notice ? "health-message health-message-error" : "health-message"}>
        {message.notice ? <strong>Notice: </strong> : null}
        {message.text}
      </p>
      {statusLine ? (
        <p
          className={statusLine.notice ? "health-message health-message-error" : "health-message"}
          data-testid="printer-status"
        >
          {statusLine.text}
        </p>
      ) : null}

      {stuck ? (
        <div className="stuck-box">
          <div className="stuck-head">
            <span>⚠️ Stuck Print Queue ({diagnostic.jobCount} jobs blocking printer)</span>
            <Button variant="destructive" size="sm" disabled={clearing} onClick={onFlush}>
              Flush All Stuck Jobs
            </Button>
          </div>
          {queueJobs.map((job) => (
            <div key={job.id} className="stuck-job">
              <span>
                Job #{job.id}: {job.document_name}
              </span>
              <strong className="stuck-job-status">{job.status}</strong>
            </div>
          ))}
        </div>
      ) : null}

      {device.deviceType === "serial" ? (
        <div className="serial-settings">
          <label className="baud-label">
            <span>Baud Rate:</span>
            <select
              value={baudRate}
              onChange={(e) => {
                setBaudRate(Number(e.target.value));
                retest();
              }}
            >
              {baudRateChoices(baudRate).map((rate) => (
                <option key={rate} value={rate}>
                  {baudRateOptionText(rate)}
                </option>
              ))}
            </select>
          </label>
          <Button variant="secondary" size="sm" disabled={isProbing} onClick={retest}>
            Re-Test Connection
          </Button>
        </div>
      ) : null}
    </section>
  );
}
