import type { LabelElement, LabelSize } from "../../labels/types";
import { fieldsOf, nonZeroField, numberField, textField } from "../elementFields";
import { sizePtOf } from "../../hostRules/typefaceLayout";
import { typefaceOf } from "../typeface/typefaces";
import { roundHalfUp } from "../units";

interface Props {
  size: LabelSize;
  elements: readonly LabelElement[];
  maxW: number;
  maxH: number;
  /** On a white card of its own; off where a paper around it is the card. */
  framed?: boolean;
}

/** Pixel size of a W x H mm label drawn within maxW x maxH px, never under 20 px a side. */
export function thumbnailSize(width: unknown, height: unknown, maxW: number, maxH: number): { width: number; height: number } {
  const W = numberField(width, 0);
  const H = numberField(height, 0);
  const a = Math.min(W > 0 ? maxW / W : Infinity, H > 0 ? maxH / H : Infinity);
  const fit = (mm: number) => (Number.isFinite(a) && mm > 0 ? Math.max(20, roundHalfUp(mm * a)) : 20);
  return { width: fit(W), height: fit(H) };
}

/** Thumbnail text size in mm, looked up by the fontSize's text. */
export function thumbnailFontMm(fontSize: unknown): number {
  switch (textField(fontSize)) {
    case "1":
      return 2.3;
    case "2":
      return 3.2;
    case "3":
      return 4.2;
    case "4":
      return 5.8;
    case "5":
      return 8;
    default:
      return 3.2;
  }
}

/** Stroke of a thumbnail line or box, mm. */
export function thumbnailStrokeMm(thickness: unknown): number {
  const t = numberField(thickness, 0);
  return t === 0 ? 0.8 : t * 0.4;
}

const nonNegative = (v: number) => Math.max(0, v);

/**
 * A vector sketch of a label in millimetres: what thumbnails and the print preview show
 * where no host draws the label's dots (a browser preview), and until it has.
 */
export function LabelSketch({ size, elements, maxW, maxH, framed = true }: Props) {
  const page = fieldsOf(size);
  const W = numberField(page.width, 0);
  const H = numberField(page.height, 0);
  const px = thumbnailSize(W, H, maxW, maxH);
  const list = Array.isArray(elements) ? elements : [];
  return (
    <svg
      className="library-thumbnail"
      width={px.width}
      height={px.height}
      viewBox={`0 0 ${W > 0 ? W : 1} ${H > 0 ? H : 1}`}
      preserveAspectRatio="none"
      role="img"
      aria-label="Label preview"
      style={framed ? { display: "block", background: "#fff", borderRadius: 2, boxShadow: "0 1px 3px rgb(15 23 42 / 14%)" } : { display: "block" }}
    >
      {list.map((el, i) => (
        <ThumbnailElement key={i} el={el} />
      ))}
    </svg>
  );
}

function ThumbnailElement({ el }: { el: unknown }) {
  const f = fieldsOf(el);
  const x = numberField(f.x, 0);
  const y = numberField(f.y, 0);
  switch (f.type) {
    case "text": {
      // A typeface's size in points is a size on the label: 1 pt is 25.4 / 72 mm.
      const typeface = typefaceOf(f) !== null;
      return (
        <text
          x={x}
          y={y}
          dominantBaseline="hanging"
          fontFamily="sans-serif"
          fontSize={typeface ? (sizePtOf(f.fontSizePt) * 25.4) / 72 : thumbnailFontMm(f.fontSize)}
          fontWeight={f.bold === true ? 700 : 400}
          fontStyle={typeface && f.italic === true ? "italic" : undefined}
          fill="#000"
        >
          {textField(f.content)}
        </text>
      );
    }
    case "barcode":
      return (
        <rect
          data-kind="barcode"
          x={x}
          y={y}
          width={nonNegative(nonZeroField(f.width, 30))}
          height={nonNegative(numberField(f.height, 0))}
          fill="#000"
          opacity={0.85}
        />
      );
    case "qrcode": {
      const side = nonNegative(numberField(f.size, 0));
      return <rect data-kind="qrcode" x={x} y={y} width={side} height={side} fill="#000" />;
    }
    case "line":
      return (
        <line
          data-kind="line"
          x1={x}
          y1={y}
          x2={x + numberField(f.width, 0)}
          y2={y}
          stroke="#000"
          strokeWidth={thumbnailStrokeMm(f.thickness)}
        />
      );
    case "image": {
      // The picture as chosen; a sketch this small cannot show the printed dots anyway.
      const width = nonNegative(numberField(f.width, 0));
      const height = nonNegative(numberField(f.height, 0));
      const data = textField(f.data);
      return data.startsWith("data:image/") ? (
        <image data-kind="image" x={x} y={y} width={width} height={height} href={data} preserveAspectRatio="none" style={{ filter: "grayscale(1)" }} />
      ) : (
        <rect data-kind="image" x={x} y={y} width={width} height={height} fill="none" stroke="#000" strokeWidth={0.4} />
      );
    }
    case "box":
      return (
        <rect
          data-kind="box"
          x={x}
          y={y}
          width={nonNegative(numberField(f.width, 0))}
          height={nonNegative(numberField(f.height, 0))}
          fill="none"
          stroke="#000"
          strokeWidth={thumbnailStrokeMm(f.thickness)}
        />
      );
    default:
      return null;
  }
}
