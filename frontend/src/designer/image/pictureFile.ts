import type { LabelSize } from "../../labels/types";
import type { NewElement } from "../designerStore";

// Reading a picture the user picked for a new image element, and where it lands.

export const NOT_A_PICTURE_TEXT = "This file is not a picture the studio can read (PNG, JPEG, BMP, GIF or SVG).";
export const PICTURE_TOO_LARGE_TEXT = "This picture is over 10 MB; choose a smaller file.";
export const PICTURE_TOO_BIG_TEXT = "This picture is over 4000 × 4000 pixels; choose a smaller one.";

export const PICTURE_TYPES = ["image/png", "image/jpeg", "image/bmp", "image/gif", "image/svg+xml"] as const;
/** The file chooser's `accept`. */
export const PICTURE_ACCEPT = PICTURE_TYPES.join(",");
export const MAX_PICTURE_BYTES = 10 * 1024 * 1024;
export const MAX_PICTURE_SIDE = 4000;

/** The width a new picture takes, mm, unless the label is narrower. */
export const PLACED_WIDTH_MM = 30;
const PLACED_MARGIN_MM = 2;

const EXTENSION_TYPES: Readonly<Record<string, string>> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  bmp: "image/bmp",
  gif: "image/gif",
  svg: "image/svg+xml",
};

/** The picture type of a file: its own type when it is one we read, else by its name's ending. */
export function pictureType(file: Pick<File, "name" | "type">): string | null {
  const own = file.type.toLowerCase();
  if ((PICTURE_TYPES as readonly string[]).includes(own)) return own;
  // Some systems name BMP files "image/x-ms-bmp" or give no type at all.
  if (own !== "" && own !== "application/octet-stream" && own !== "image/x-ms-bmp" && own !== "image/x-bmp") return null;
  const ending = /\.([a-z0-9]+)$/i.exec(file.name)?.[1]?.toLowerCase() ?? "";
  return EXTENSION_TYPES[ending] ?? null;
}

export type PictureRead = { ok: true; data: string; width: number; height: number } | { ok: false; message: string };

export interface PictureDeps {
  /** The file as a data URL of the given type. */
  readDataUrl: (file: Blob, type: string) => Promise<string>;
  /** The picture's size in pixels; rejects when it cannot be decoded. */
  measure: (dataUrl: string) => Promise<{ width: number; height: number }>;
}

/** Reads a chosen file into a data URL, refusing what the printer path cannot take, with its text. */
export async function readPictureFile(file: File, deps: PictureDeps = browserPictureDeps): Promise<PictureRead> {
  const type = pictureType(file);
  if (!type) return { ok: false, message: NOT_A_PICTURE_TEXT };
  if (file.size > MAX_PICTURE_BYTES) return { ok: false, message: PICTURE_TOO_LARGE_TEXT };
  let data: string;
  let size: { width: number; height: number };
  try {
    data = await deps.readDataUrl(file, type);
    size = await deps.measure(data);
  } catch {
    return { ok: false, message: NOT_A_PICTURE_TEXT };
  }
  if (!(size.width > 0 && size.height > 0)) return { ok: false, message: NOT_A_PICTURE_TEXT };
  if (size.width > MAX_PICTURE_SIDE || size.height > MAX_PICTURE_SIDE) return { ok: false, message: PICTURE_TOO_BIG_TEXT };
  return { ok: true, data, width: size.width, height: size.height };
}

const tenths = (mm: number) => Math.round(mm * 10) / 10;

/**
 * A new image element for a picture of pw x ph pixels: its aspect ratio kept, 30 mm wide,
 * or less so that it fits the label within a 2 mm margin.
 */
export function placedImage(data: string, pw: number, ph: number, size: Pick<LabelSize, "width" | "height">): NewElement {
  const roomW = Math.max(1, size.width - 2 * PLACED_MARGIN_MM);
  const roomH = Math.max(1, size.height - 2 * PLACED_MARGIN_MM);
  const ratio = ph / pw;
  let width = Math.min(PLACED_WIDTH_MM, roomW);
  if (width * ratio > roomH) width = roomH / ratio;
  const height = width * ratio;
  return {
    type: "image",
    x: PLACED_MARGIN_MM,
    y: PLACED_MARGIN_MM,
    width: Math.max(0.1, tenths(width)),
    height: Math.max(0.1, tenths(height)),
    data,
    dither: "threshold",
    threshold: 128,
    invert: false,
    rotation: 0,
  };
}

function readDataUrl(file: Blob, type: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result);
      // Stored under the picture's own type even when the system named it otherwise.
      resolve(url.replace(/^data:[^;,]*/, `data:${type}`));
    };
    reader.onerror = () => reject(reader.error ?? new Error("unreadable"));
    reader.readAsDataURL(file);
  });
}

/** The text of an SVG data URL (base64 or percent-encoded), or null for any other. */
export function svgText(dataUrl: string): string | null {
  const m = /^data:image\/svg\+xml(;[^,]*)?,/i.exec(dataUrl);
  if (!m) return null;
  const body = dataUrl.slice(m[0].length);
  try {
    return /;base64/i.test(m[1] ?? "") ? new TextDecoder().decode(Uint8Array.from(atob(body), (c) => c.charCodeAt(0))) : decodeURIComponent(body);
  } catch {
    return null;
  }
}

/** The size an SVG without width and height draws at: its viewBox's, when it has one. */
export function svgViewBoxSize(text: string): { width: number; height: number } | null {
  const root = /<svg\b[^>]*>/i.exec(text)?.[0] ?? "";
  const box = /\bviewBox\s*=\s*["']\s*([-+\d.eE]+)[\s,]+([-+\d.eE]+)[\s,]+([-+\d.eE]+)[\s,]+([-+\d.eE]+)\s*["']/.exec(root);
  if (!box) return null;
  const width = Number(box[3]);
  const height = Number(box[4]);
  return width > 0 && height > 0 ? { width: Math.ceil(width), height: Math.ceil(height) } : null;
}

/** A decoded picture's size in pixels; an SVG that states none takes its viewBox's. */
export function decodedSize(img: HTMLImageElement, dataUrl: string): { width: number; height: number } {
  if (img.naturalWidth > 0 && img.naturalHeight > 0) return { width: img.naturalWidth, height: img.naturalHeight };
  const text = svgText(dataUrl);
  return (text && svgViewBoxSize(text)) || { width: 0, height: 0 };
}

async function measure(dataUrl: string): Promise<{ width: number; height: number }> {
  const img = new Image();
  img.src = dataUrl;
  await img.decode();
  return decodedSize(img, dataUrl);
}

export const browserPictureDeps: PictureDeps = { readDataUrl, measure };
