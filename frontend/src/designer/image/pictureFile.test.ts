import { describe, expect, it } from "vitest";
import {
  NOT_A_PICTURE_TEXT,
  PICTURE_TOO_BIG_TEXT,
  PICTURE_TOO_LARGE_TEXT,
  type PictureDeps,
  decodedSize,
  pictureType,
  placedImage,
  readPictureFile,
  svgText,
  svgViewBoxSize,
} from "./pictureFile";

describe("pictureType", () => {
  it.each([
    ["logo.png", "image/png", "image/png"],
    ["photo.JPG", "image/jpeg", "image/jpeg"],
    ["scan.bmp", "image/x-ms-bmp", "image/bmp"],
    ["scan.bmp", "", "image/bmp"],
    ["anim.gif", "image/gif", "image/gif"],
    ["mark.svg", "image/svg+xml", "image/svg+xml"],
    ["mark.svg", "application/octet-stream", "image/svg+xml"],
    ["notes.txt", "text/plain", null],
    ["photo.png", "text/plain", null], // its own type wins over the name
    ["photo.webp", "image/webp", null],
    ["README", "", null],
  ])("%s (%s) is %s", (name, type, expected) => expect(pictureType({ name, type })).toBe(expected));
});

function deps(size: { width: number; height: number } | "undecodable"): PictureDeps & { read: string[] } {
  const read: string[] = [];
  return {
    read,
    readDataUrl: (_file, type) => {
      read.push(type);
      return Promise.resolve(`data:${type};base64,AAAA`);
    },
    measure: () => (size === "undecodable" ? Promise.reject(new Error("broken")) : Promise.resolve(size)),
  };
}

const file = (name: string, type: string, bytes = 10) => new File([new Uint8Array(bytes)], name, { type });

describe("readPictureFile", () => {
  it.each([
    ["a text file", file("notes.txt", "text/plain"), deps({ width: 10, height: 10 }), NOT_A_PICTURE_TEXT],
    ["a picture that does not decode", file("broken.png", "image/png"), deps("undecodable"), NOT_A_PICTURE_TEXT],
    ["a picture without a size", file("empty.svg", "image/svg+xml"), deps({ width: 0, height: 0 }), NOT_A_PICTURE_TEXT],
    ["a file over 10 MB", file("big.png", "image/png", 10 * 1024 * 1024 + 1), deps({ width: 10, height: 10 }), PICTURE_TOO_LARGE_TEXT],
    ["4001 px wide", file("wide.png", "image/png"), deps({ width: 4001, height: 10 }), PICTURE_TOO_BIG_TEXT],
    ["4001 px high", file("tall.png", "image/png"), deps({ width: 10, height: 4001 }), PICTURE_TOO_BIG_TEXT],
  ])("refuses %s with its text", async (_name, f, d, text) => {
    expect(await readPictureFile(f, d)).toEqual({ ok: false, message: text });
  });

  it("takes a picture of exactly 10 MB and 4000 × 4000 px, stored under its own type", async () => {
    const d = deps({ width: 4000, height: 4000 });
    const read = await readPictureFile(file("scan.bmp", "image/x-ms-bmp", 10 * 1024 * 1024), d);
    expect(read).toEqual({ ok: true, data: "data:image/bmp;base64,AAAA", width: 4000, height: 4000 });
  });

  it("does not read a file it refuses by type or size", async () => {
    const d = deps({ width: 1, height: 1 });
    await readPictureFile(file("big.png", "image/png", 10 * 1024 * 1024 + 1), d);
    await readPictureFile(file("a.txt", "text/plain"), d);
    expect(d.read).toEqual([]);
  });
});

describe("placedImage", () => {
  it.each([
    // [picture px, label mm, expected width x height mm]
    ["a wide logo on a 58 × 40 label: 30 mm wide", [300, 100], [58, 40], [30, 10]],
    ["a tall picture is lowered to fit the label's height", [100, 400], [58, 40], [9, 36]],
    ["a narrow label: the width less the margins", [200, 100], [20, 30], [16, 8]],
    ["a square picture on 4 × 6", [512, 512], [101.6, 152.4], [30, 30]],
    ["a ratio kept to a tenth of a millimetre", [640, 480], [58, 40], [30, 22.5]],
  ])("%s", (_name, [pw, ph], [W, H], [w, h]) => {
    const el = placedImage("data:image/png;base64,AAAA", pw, ph, { width: W, height: H });
    expect(el).toEqual({
      type: "image",
      x: 2,
      y: 2,
      width: w,
      height: h,
      data: "data:image/png;base64,AAAA",
      dither: "threshold",
      threshold: 128,
      invert: false,
      rotation: 0,
    });
  });
});

describe("the size of an SVG that states none", () => {
  const svg = '<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120.5 60"><rect width="10" height="10"/></svg>';
  it.each([
    ["percent-encoded", `data:image/svg+xml,${encodeURIComponent(svg)}`],
    ["base64", `data:image/svg+xml;base64,${btoa(svg)}`],
    ["with a charset", `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`],
  ])("reads the text of a %s data URL", (_n, url) => expect(svgText(url)).toBe(svg));

  it.each([
    [svg, { width: 121, height: 60 }],
    ['<svg viewBox="-5,-5,40,20" width="100%">', { width: 40, height: 20 }],
    ["<svg viewBox='0 0 0 10'>", null],
    ['<svg width="10" height="10"><g viewBox="0 0 5 5"/></svg>', null], // only the root's counts
    ["<html/>", null],
  ])("%s has the viewBox size %j", (text, size) => expect(svgViewBoxSize(text)).toEqual(size));

  it("is no SVG text for another picture type or broken encoding", () => {
    expect(svgText("data:image/png;base64,AAAA")).toBeNull();
    expect(svgText("data:image/svg+xml,%E0%A4%A")).toBeNull();
  });

  it("a decoded picture's own size wins; an SVG without one takes its viewBox", () => {
    const img = (w: number, h: number) => ({ naturalWidth: w, naturalHeight: h }) as HTMLImageElement;
    const url = `data:image/svg+xml,${encodeURIComponent(svg)}`;
    expect(decodedSize(img(300, 150), url)).toEqual({ width: 300, height: 150 });
    expect(decodedSize(img(0, 0), url)).toEqual({ width: 121, height: 60 });
    expect(decodedSize(img(0, 0), "data:image/png;base64,AAAA")).toEqual({ width: 0, height: 0 });
  });
});
