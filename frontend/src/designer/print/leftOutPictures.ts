import { errorText } from "../../bridge/invoke";
import type { LabelDocument } from "../../labels/types";
import { imageInputs, imageResult } from "../image/imagePreview";

// Pictures that cannot be read are left off the printed label; the rest prints.

export interface LeftOut {
  id: string;
  message: string;
}

export function leftOutText(number: number, message: string): string {
  return `Image ${String(number)} cannot be read and will be left out: ${message}`;
}

/** The document's image elements, numbered 1.. in label order. */
export function imagesOf(document: LabelDocument): { id: string; number: number; element: Record<string, unknown> }[] {
  return document.elements
    .filter((e) => e?.type === "image")
    .map((e, i) => ({ id: typeof e.id === "string" ? e.id : "", number: i + 1, element: e as unknown as Record<string, unknown> }));
}

/**
 * One warning per left-out picture. `rendered` is the host's answer ("leftOut"), null
 * when there is no host: then each picture is tried here as the canvas tries it.
 */
export async function leftOutWarnings(
  document: LabelDocument,
  rendered: { leftOut?: unknown } | null,
  tryImage: (element: Record<string, unknown>) => Promise<{ ok: boolean; message?: string }> = (el) => imageResult(imageInputs(el)),
): Promise<string[]> {
  const images = imagesOf(document);
  if (rendered) {
    const list = Array.isArray(rendered.leftOut) ? (rendered.leftOut as unknown[]) : [];
    return list.flatMap((entry) => {
      const e = entry as { id?: unknown; message?: unknown };
      const image = images.find((im) => im.id === e.id);
      return image ? [leftOutText(image.number, typeof e.message === "string" ? e.message : "")] : [];
    });
  }
  const out: string[] = [];
  for (const image of images) {
    try {
      const r = await tryImage(image.element);
      if (!r.ok) out.push(leftOutText(image.number, r.message ?? ""));
    } catch (error) {
      out.push(leftOutText(image.number, errorText(error)));
    }
  }
  return out;
}
