import { errorText } from "../../bridge/invoke";
import { dots, imageDots, imageSettings } from "../../hostRules/imageDots";
import type { ImageElement } from "../../labels/types";
import { usePrinterStore } from "../../stores/printerStore";
import { NOT_A_PICTURE_TEXT, decodedSize } from "./pictureFile";

// The 1-bit picture an image element prints: from the host's `preview_image` when there is
// a host, else computed here the same way. Kept per picture and settings, so moving an
// element or changing the zoom asks for nothing again.

export type ImageResult = { ok: true; image: HTMLCanvasElement; width: number; height: number } | { ok: false; message: string };

/** What the result depends on; the position and the turn do not change the dots. */
export interface ImageInputs {
  data: string;
  W: number;
  H: number;
  dither: string;
  threshold: number;
  invert: boolean;
}

export function imageInputs(el: Record<string, unknown>): ImageInputs {
  const s = imageSettings(el);
  const mm = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
  return {
    data: typeof el.data === "string" ? el.data : "",
    W: dots(mm(el.width)),
    H: dots(mm(el.height)),
    ...s,
  };
}

const settingsKey = (i: ImageInputs) => `${i.W}x${i.H} ${i.dither} ${i.threshold} ${i.invert ? 1 : 0}`;

/** A few results per picture, a few pictures: enough for undo and a moving slider. */
const PER_PICTURE = 8;
const PICTURES = 12;
const cache = new Map<string, Map<string, Promise<ImageResult>>>();

export function imageResult(inputs: ImageInputs, make: (i: ImageInputs) => Promise<ImageResult> = makeImageResult): Promise<ImageResult> {
  let perPicture = cache.get(inputs.data);
  if (perPicture) cache.delete(inputs.data);
  perPicture ??= new Map();
  cache.set(inputs.data, perPicture);
  while (cache.size > PICTURES) cache.delete(cache.keys().next().value as string);
  const key = settingsKey(inputs);
  let result = perPicture.get(key);
  if (!result) {
    result = make(inputs);
    perPicture.set(key, result);
    while (perPicture.size > PER_PICTURE) perPicture.delete(perPicture.keys().next().value as string);
  }
  return result;
}

export function clearImageResults(): void {
  cache.clear();
}

async function makeImageResult(inputs: ImageInputs): Promise<ImageResult> {
  // Only a hand-edited file gets here: the inspector and the handles keep sizes above 0.
  if (inputs.W <= 0 || inputs.H <= 0) return { ok: false, message: "This picture has no width or height on the label." };
  const element = {
    id: "preview",
    type: "image",
    x: 0,
    y: 0,
    width: inputs.W / 8,
    height: inputs.H / 8,
    data: inputs.data,
    dither: inputs.dither,
    threshold: inputs.threshold,
    invert: inputs.invert,
  } as ImageElement;
  try {
    const answer = await usePrinterStore.getState().previewImage(element);
    if (answer) {
      const img = await loadImage(`data:image/png;base64,${answer.png}`);
      const canvas = document.createElement("canvas");
      canvas.width = answer.width;
      canvas.height = answer.height;
      canvas.getContext("2d")?.drawImage(img, 0, 0);
      return { ok: true, image: canvas, width: answer.width, height: answer.height };
    }
  } catch (error) {
    return { ok: false, message: errorText(error) };
  }
  return localResult(inputs);
}

// Without a host: decoded by the engine, dots computed as the host computes them.
async function localResult(inputs: ImageInputs): Promise<ImageResult> {
  let img: HTMLImageElement;
  try {
    img = await loadImage(inputs.data);
  } catch {
    return { ok: false, message: NOT_A_PICTURE_TEXT };
  }
  const { width: sw, height: sh } = decodedSize(img, inputs.data);
  if (!(sw > 0 && sh > 0)) return { ok: false, message: NOT_A_PICTURE_TEXT };
  const source = document.createElement("canvas");
  source.width = sw;
  source.height = sh;
  const sctx = source.getContext("2d");
  if (!sctx) return { ok: false, message: NOT_A_PICTURE_TEXT };
  sctx.drawImage(img, 0, 0, sw, sh);
  const rgba = sctx.getImageData(0, 0, sw, sh).data;
  const bits = imageDots(rgba, sw, sh, inputs.W, inputs.H, {
    dither: inputs.dither === "diffusion" ? "diffusion" : "threshold",
    threshold: inputs.threshold,
    invert: inputs.invert,
  });
  const out = document.createElement("canvas");
  out.width = inputs.W;
  out.height = inputs.H;
  const octx = out.getContext("2d");
  if (!octx) return { ok: false, message: NOT_A_PICTURE_TEXT };
  const pixels = octx.createImageData(inputs.W, inputs.H);
  for (let k = 0; k < bits.length; k++) {
    const v = bits[k] ? 0 : 255;
    pixels.data[k * 4] = v;
    pixels.data[k * 4 + 1] = v;
    pixels.data[k * 4 + 2] = v;
    pixels.data[k * 4 + 3] = 255;
  }
  octx.putImageData(pixels, 0, 0);
  return { ok: true, image: out, width: inputs.W, height: inputs.H };
}

function loadImage(src: string): Promise<HTMLImageElement> {
  const img = new Image();
  img.src = src;
  return img.decode().then(() => img);
}
