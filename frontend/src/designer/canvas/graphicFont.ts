import { useSyncExternalStore } from "react";
// The very file the host draws such lines with; Vite copies it into the built files.
import fontUrl from "../../../../resources/fonts/DejaVuSans.ttf?url";

// A name of our own, so an installed DejaVu Sans of another version is never taken instead.
export const GRAPHIC_FONT_FAMILY = "Tarvik DejaVu Sans";
const STACK = `"${GRAPHIC_FONT_FAMILY}", sans-serif`;

export const graphicFont = (emPx: number) => `${String(emPx)}px ${STACK}`;

type State = "idle" | "loading" | "settled";
let state: State = "idle";
const listeners = new Set<() => void>();

function settle() {
  state = "settled";
  for (const l of listeners) l();
}

// Loaded on the first text that needs it; a canvas draws with a face only once it is loaded.
function load() {
  if (state !== "idle") return;
  if (typeof FontFace === "undefined" || typeof document === "undefined" || !document.fonts) {
    state = "settled";
    return;
  }
  state = "loading";
  const face = new FontFace(GRAPHIC_FONT_FAMILY, `url(${fontUrl})`);
  document.fonts.add(face);
  // A face that fails to load leaves the fallback in place; nothing more can be done.
  face.load().then(settle, settle);
}

const subscribe = (l: () => void) => {
  listeners.add(l);
  return () => listeners.delete(l);
};

/** True once the face has loaded (or failed to), so drawings made before can be made again. */
export function useGraphicFont(): boolean {
  load();
  return useSyncExternalStore(subscribe, () => state === "settled");
}

let measurer: CanvasRenderingContext2D | null | undefined;

/** The drawn width of a line in the face, px; an estimate where there is no 2D canvas. */
export function graphicLineWidth(text: string, emPx: number): number {
  if (measurer === undefined) {
    measurer = typeof document === "undefined" || !("getContext" in HTMLCanvasElement.prototype) ? null : safeContext();
  }
  if (!measurer) return text.length * emPx * 0.6;
  measurer.font = graphicFont(emPx);
  return measurer.measureText(text).width;
}

function safeContext(): CanvasRenderingContext2D | null {
  try {
    return document.createElement("canvas").getContext("2d");
  } catch {
    return null;
  }
}
