import { useEffect, useMemo, useState } from "react";
import type { PrinterModel } from "../../bridge/types";
import type { LabelElement, LabelSize } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { useDrawingPrinter } from "../canvas/drawingDpi";

// Labels drawn before, by label and printer: a card that comes back (a filter undone, a
// page visited again) shows its dots at once. A few pages of cards.
const KEPT = 200;
const drawn = new Map<string, string | null>();
// Labels being drawn: the same template on two cards of a page is asked for once.
const drawing = new Map<string, Promise<string | null>>();

function keep(key: string, png: string | null) {
  drawn.delete(key);
  drawn.set(key, png);
  if (drawn.size > KEPT) drawn.delete(drawn.keys().next().value as string);
}

async function draw(size: LabelSize, elements: readonly LabelElement[], printer: PrinterModel): Promise<string | null> {
  try {
    const rendered = await usePrinterStore.getState().renderDocument({ size, elements: [...elements] }, undefined, printer);
    return rendered?.png ?? null;
  } catch {
    return null;
  }
}

function drawOnce(key: string, size: LabelSize, elements: readonly LabelElement[], printer: PrinterModel): Promise<string | null> {
  if (drawn.has(key)) return Promise.resolve(drawn.get(key) ?? null);
  let asked = drawing.get(key);
  if (!asked) {
    asked = draw(size, elements, printer).then((png) => {
      keep(key, png);
      drawing.delete(key);
      return png;
    });
    drawing.set(key, asked);
  }
  return asked;
}

/**
 * The label's printed dots as a base64 PNG, drawn by the host for the printer the designer
 * draws for; null without a host, while it draws, and when it cannot.
 */
export function useThumbnailDots(size: LabelSize, elements: readonly LabelElement[]): string | null {
  const printer = useDrawingPrinter();
  const key = useMemo(() => JSON.stringify({ size, elements, printer }), [size, elements, printer]);
  const [answered, setAnswered] = useState<{ key: string; png: string | null } | null>(null);

  useEffect(() => {
    if (drawn.has(key)) return;
    let current = true;
    // Asked after the page's own first calls (its printer scan): a card can wait a moment.
    const timer = setTimeout(() => {
      void drawOnce(key, size, elements, printer).then((png) => {
        if (current) setAnswered({ key, png });
      });
    }, 0);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [key, size, elements, printer]);

  if (answered?.key === key) return answered.png;
  return drawn.get(key) ?? null;
}

/** Forgets the labels drawn so far. */
export function forgetThumbnailDots(): void {
  drawn.clear();
  drawing.clear();
}
