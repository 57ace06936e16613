import type { DotsPerMm, PrinterModel, RenderedElement, RenderedElements } from "../../bridge/types";
import type { LabelDocument, LabelElement, LabelSize } from "../../labels/types";

// Each element's printed dots, asked of the host for the printer and kept by what the
// element prints: its position is left out of the key, so a moved element asks for
// nothing again. Requests made in the same task go to the host as one call.

/** What hosts that drew for one printer only drew at. */
const HOST_DOTS_PER_MM: DotsPerMm = 8;

/** What the canvas draws for one element: its ink, placed from the element's position. */
export interface PrintedPicture<I = CanvasImageSource> {
  /** Null when nothing prints. */
  image: I | null;
  /** The ink's top-left corner in dots from the element's position, and its size in dots. */
  left: number;
  top: number;
  width: number;
  height: number;
  /** The printer's dots per mm of `left` ... `height` and of the image: a dot is 1/dotsPerMm mm. */
  dotsPerMm: DotsPerMm;
  missingCharacters: string[];
  leftOut: string | null;
}

export interface DotsSource<I> {
  /** One host call for these elements, drawn for `printer`; null without a host. */
  render: (document: LabelDocument, printer: PrinterModel) => Promise<RenderedElements | null>;
  /** A PNG (base64) made drawable. */
  decode: (png: string) => Promise<I>;
}

/** Elements asked for in one host call at most, so the first answers come soon on a large label. */
export const BATCH_SIZE = 200;
/** Pictures kept; a label of a few thousand elements, and the recent edits, stay. */
export const CACHE_SIZE = 4000;

/**
 * The element's key: everything it prints from, without its id and position. The label's
 * longer side is in it too, since the label cuts what reaches beyond it, and the printer,
 * whose language and dots draw it.
 */
export function dotsKey(element: LabelElement, size: LabelSize, printer: PrinterModel): string {
  const { id: _id, x: _x, y: _y, ...rest } = element as unknown as Record<string, unknown>;
  const reach = Math.max(Number(size.width) || 0, Number(size.height) || 0);
  return `${printer.language}@${String(printer.dotsPerMm)}|${String(reach)}|${JSON.stringify(rest)}`;
}

interface Pending<I> {
  element: LabelElement;
  resolve: (picture: PrintedPicture<I> | null) => void;
}

export interface DotsCache<I> {
  /** The element's picture for `printer`; null without a host or when the host could not draw it. */
  picture: (element: LabelElement, size: LabelSize, printer: PrinterModel) => Promise<PrintedPicture<I> | null>;
  clear: () => void;
}

const samePrinter = (a: PrinterModel, b: PrinterModel) => a.language === b.language && a.dotsPerMm === b.dotsPerMm;

export function dotsCache<I>(source: DotsSource<I>, schedule: (run: () => void) => void = queueMicrotask): DotsCache<I> {
  const cache = new Map<string, Promise<PrintedPicture<I> | null>>();
  let queue: { size: LabelSize; printer: PrinterModel; items: Pending<I>[] } | null = null;

  const answer = async (entry: RenderedElement | undefined, dotsPerMm: DotsPerMm): Promise<PrintedPicture<I> | null> => {
    if (!entry) return null;
    return {
      image: entry.png ? await source.decode(entry.png) : null,
      left: entry.left,
      top: entry.top,
      width: entry.width,
      height: entry.height,
      dotsPerMm,
      missingCharacters: entry.missingCharacters ?? [],
      leftOut: entry.leftOut ?? null,
    };
  };

  const send = (size: LabelSize, printer: PrinterModel, items: Pending<I>[]) => {
    const document: LabelDocument = { size, elements: items.map((p) => ({ ...p.element, x: 0, y: 0 }) as LabelElement) };
    source.render(document, printer).then(
      (rendered) => {
        const dotsPerMm = rendered?.dotsPerMm ?? HOST_DOTS_PER_MM;
        items.forEach((item, i) => {
          answer(rendered?.elements?.[i], dotsPerMm).then(item.resolve, () => item.resolve(null));
        });
      },
      () => {
        for (const item of items) item.resolve(null);
      },
    );
  };

  const flush = () => {
    const q = queue;
    queue = null;
    if (!q) return;
    for (let i = 0; i < q.items.length; i += BATCH_SIZE) send(q.size, q.printer, q.items.slice(i, i + BATCH_SIZE));
  };

  return {
    picture(element, size, printer) {
      const key = dotsKey(element, size, printer);
      const known = cache.get(key);
      if (known) {
        // Most recently used last, so the oldest go first.
        cache.delete(key);
        cache.set(key, known);
        return known;
      }
      const made = new Promise<PrintedPicture<I> | null>((resolve) => {
        if (queue && queue.size.width === size.width && queue.size.height === size.height && samePrinter(queue.printer, printer)) {
          queue.items.push({ element, resolve });
          return;
        }
        flush();
        queue = { size, printer, items: [{ element, resolve }] };
        schedule(flush);
      });
      cache.set(key, made);
      // A failed answer is asked again next time rather than kept.
      void made.then((picture) => {
        if (!picture && cache.get(key) === made) cache.delete(key);
      });
      while (cache.size > CACHE_SIZE) cache.delete(cache.keys().next().value as string);
      return made;
    },
    clear() {
      cache.clear();
    },
  };
}
