import { callHost, isWebPreview } from "../../bridge/invoke";
import { PREVIEW_SCAN_DELAY_MS } from "../../bridge/preview";
import { messageBox } from "../../widgets/systemBoxes";
import { playPrintChime } from "../chime";
import { type NewPrintJob, useJobHistoryStore } from "../jobHistoryStore";
import { PROGRESS_POLL_MS } from "../printRun";
import { useSettingsStore } from "../settingsStore";

/** What the store reaches outside itself; tests swap these. */
export interface PrinterStoreDeps {
  call: <T>(command: string, args?: Record<string, unknown>) => Promise<T>;
  isPreview: () => boolean;
  /** Adds the history entry; answers once it is kept (or could not be). */
  addHistory: (job: NewPrintJob) => unknown;
  soundOn: () => boolean;
  chime: () => void;
  message: (text: string) => void;
  previewDelayMs: number;
  progressPollMs: number;
}

export const defaultDeps = (): PrinterStoreDeps => ({
  call: callHost,
  isPreview: isWebPreview,
  addHistory: (job) => {
    const history = useJobHistoryStore.getState();
    history.addJob(job);
    return history.persisted();
  },
  soundOn: () => useSettingsStore.getState().soundFeedback,
  chime: playPrintChime,
  message: messageBox,
  previewDelayMs: PREVIEW_SCAN_DELAY_MS,
  progressPollMs: PROGRESS_POLL_MS,
});

export const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
