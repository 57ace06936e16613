import { Check, Trash2 } from "lucide-react";
import type { KeyboardEvent, MouseEvent } from "react";
import type { PrinterDevice } from "../bridge/types";
import { Badge } from "../widgets/Badge";
import { Button } from "../widgets/Button";
import { DeviceIcon, typeBadgeText } from "./devicePresentation";

interface DeviceCardProps {
  device: PrinterDevice;
  selected: boolean;
  /** Label-printer cards carry badges and the queue button; other-printer cards do not. */
  full: boolean;
  clearing: boolean;
  onSelect: () => void;
  onClearQueue: () => void;
}

const stop = (handler: () => void) => (e: MouseEvent) => {
  e.stopPropagation();
  handler();
};

export function DeviceCard({ device, selected, full, clearing, onSelect, onClearQueue }: DeviceCardProps) {
  const jobs = device.jobCount ?? 0;
  const onKey = (e: KeyboardEvent) => {
    if (e.target === e.currentTarget && (e.key === "Enter" || e.key === " ")) {
      e.preventDefault();
      onSelect();
    }
  };
  return (
    <div
      className={`device-card${selected ? " device-card-selected" : ""}`}
      role="button"
      tabIndex={0}
      data-device-id={device.id}
      onClick={onSelect}
      onKeyDown={onKey}
    >
      <span className="device-card-icon">
        {full ? <DeviceIcon deviceType={device.deviceType} cableForSpooler /> : <DeviceIcon deviceType={undefined} />}
      </span>
      <span className="device-card-body">
        <span className="device-card-title">
          <span className="device-card-name">{device.name}</span>
          {full && device.isRecommended ? <Badge tone="primary">Recommended</Badge> : null}
          {full ? <Badge tone="neutral">{typeBadgeText(device.deviceType)}</Badge> : null}
          {full && jobs > 0 ? <Badge tone="warning">{jobs} stuck job(s)</Badge> : null}
        </span>
        <span className="device-card-detail">{device.detail}</span>
      </span>
      <span className="device-card-actions">
        {full && jobs > 0 ? (
          <Button
            variant="secondary"
            size="sm"
            icon={<Trash2 size={14} />}
            disabled={clearing}
            onClick={stop(onClearQueue)}
          >
            Clear Queue
          </Button>
        ) : null}
        {selected ? (
          <span className="device-card-selected-mark">
            <Check size={15} />
            Selected
          </span>
        ) : (
          <Button variant="secondary" size="sm" onClick={stop(onSelect)}>
            Select
          </Button>
        )}
      </span>
    </div>
  );
}
