import { useSyncExternalStore } from "react";
import { useGraphicFont } from "../canvas/graphicFont";

// A canvas draws with a web font only once it has loaded, and loading starts only when a
// page asks for it; each canvas font is asked for once and its texts drawn again after.

const settled = new Set<string>();
const asked = new Set<string>();
const listeners = new Set<() => void>();

function ask(font: string) {
  if (asked.has(font)) return;
  asked.add(font);
  const done = () => {
    settled.add(font);
    for (const l of listeners) l();
  };
  if (typeof document === "undefined" || !document.fonts?.load) {
    done();
    return;
  }
  document.fonts.load(font).then(done, done);
}

const subscribe = (l: () => void) => {
  listeners.add(l);
  return () => listeners.delete(l);
};

/**
 * A key that changes once `font` and the bundled fallback face have loaded (or failed
 * to), so what was measured and drawn before is done again.
 */
export function useCanvasFontKey(font: string): string {
  const fallback = useGraphicFont();
  ask(font);
  const ready = useSyncExternalStore(subscribe, () => settled.has(font));
  return `${String(fallback)}-${String(ready)}`;
}
