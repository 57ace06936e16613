import { useCallback, useEffect, useRef, useState } from "react";

/** A page's own short message that hides itself; a new one replaces it and restarts the time. */
export function usePageNotice(durationMs: number): [string | null, (text: string) => void] {
  const [notice, setNotice] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const show = useCallback(
    (text: string) => {
      clearTimeout(timer.current);
      setNotice(text);
      timer.current = setTimeout(() => setNotice(null), durationMs);
    },
    [durationMs],
  );

  useEffect(() => () => clearTimeout(timer.current), []);
  return [notice, show];
}

export const PRINTERS_NOTICE_MS = 3500;
export const TEMPLATES_NOTICE_MS = 3500;
export const HISTORY_NOTICE_MS = 4000;
export const SETTINGS_NOTICE_MS = 4000;
