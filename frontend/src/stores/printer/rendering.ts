import { BUNDLED_FONTS } from "../../bridge/preview";
import type { FontFamily, PrinterModel, PreviewedImage, RenderedElements, RenderedLabel } from "../../bridge/types";
import type { ImageElement, LabelDocument, PrintOptions } from "../../labels/types";
import { modelArgument, printerArgument } from "../printerModel";
import { isPlainObject } from "../storage";
import type { PrinterStoreDeps } from "./deps";
import type { PrinterDevices } from "./devices";

/** What the host draws without printing: the label, a picture's dots, each element's dots, the typefaces. */
export interface PrinterRendering {
  /**
   * The label exactly as the printer (by default the connected one) will print it; null in web preview
   * (no host to render). Rejects with the host's text.
   */
  renderDocument: (document: LabelDocument, options?: PrintOptions, printer?: PrinterModel) => Promise<RenderedLabel | null>;
  /** The dots an image element prints, from the host; null in a browser preview (no host). */
  previewImage: (element: ImageElement) => Promise<PreviewedImage | null>;
  /** Each element's printed dots on their own, at `printer`'s resolution; null without a host. */
  renderElements: (document: LabelDocument, printer: PrinterModel) => Promise<RenderedElements | null>;
  /** The typefaces text can be drawn in: the bundled ones first, then the system's; only the bundled ones in web preview. */
  listFonts: () => Promise<FontFamily[]>;
}

export function createPrinterRendering(
  get: () => Pick<PrinterDevices, "connectedDevice">,
  deps: Pick<PrinterStoreDeps, "call" | "isPreview">,
): PrinterRendering {
  return {
    renderDocument: async (document, options, printer) => {
      if (deps.isPreview()) return null;
      return deps.call<RenderedLabel>("render_document", {
        document,
        options: options ?? null,
        ...(printer ? modelArgument(printer) : printerArgument(get().connectedDevice)),
      });
    },

    previewImage: async (element) => {
      if (deps.isPreview()) return null;
      return deps.call<PreviewedImage>("preview_image", { element });
    },

    renderElements: async (document, printer) => {
      if (deps.isPreview()) return null;
      return deps.call<RenderedElements>("render_elements", { document, ...modelArgument(printer) });
    },

    listFonts: async () => {
      if (deps.isPreview()) return BUNDLED_FONTS.map((f) => ({ ...f }));
      const answer = await deps.call<{ fonts?: unknown }>("list_fonts", {});
      return readFontList(answer?.fonts);
    },
  };
}

/** The host's font list, each family once, entries of another shape left out. */
export function readFontList(fonts: unknown): FontFamily[] {
  if (!Array.isArray(fonts)) return [];
  const seen = new Set<string>();
  const out: FontFamily[] = [];
  for (const f of fonts) {
    const family = isPlainObject(f) && typeof f.family === "string" ? f.family : "";
    if (family === "" || seen.has(family)) continue;
    seen.add(family);
    out.push({ family, bundled: (f as { bundled?: unknown }).bundled === true });
  }
  return out;
}
