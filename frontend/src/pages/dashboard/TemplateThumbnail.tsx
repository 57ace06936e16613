import { memo } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import {
  QR_FINDER_STROKE,
  QR_FRAME_STROKE,
  barcodeBars,
  barcodeTextSize,
  qrSketch,
  rectsPath,
  strokeWidth,
  thumbnailFontSize,
  thumbnailFrame,
} from "./thumbnailGeometry";

const SANS = 'system-ui, "Segoe UI", "Work Sans", sans-serif';
const MONO = "ui-monospace, Menlo, Consolas, monospace";
const INK = "#000";

/**
 * A quick sketch of a built-in template, in millimetres stretched over at most maxW by maxH pixels.
 * Memoised: the catalogue redraws on every keystroke of its search, the templates never change.
 */
export const TemplateThumbnail = memo(function TemplateThumbnail({
  size,
  elements,
  maxW,
  maxH,
}: {
  size: LabelSize;
  elements: readonly LabelElement[];
  maxW: number;
  maxH: number;
}) {
  const { widthPx, heightPx } = thumbnailFrame(size.width, size.height, maxW, maxH);
  return (
    <svg
      className="template-thumbnail"
      width={widthPx}
      height={heightPx}
      viewBox={`0 0 ${size.width} ${size.height}`}
      preserveAspectRatio="none"
      aria-hidden
    >
      <rect x={0} y={0} width={size.width} height={size.height} fill="#fff" />
      {elements.map((el, i) => (
        <ThumbnailElement key={el.id ?? i} el={el} />
      ))}
    </svg>
  );
});

function ThumbnailElement({ el }: { el: LabelElement }) {
  switch (el.type) {
    case "text": {
      const rotation = el.rotation ?? 0;
      return (
        <text
          x={el.x}
          y={el.y}
          fontFamily={SANS}
          fontSize={thumbnailFontSize(el.fontSize)}
          fontWeight={el.bold ? 700 : 400}
          dominantBaseline="text-before-edge"
          fill={INK}
          transform={rotation !== 0 ? `rotate(${rotation} ${el.x} ${el.y})` : undefined}
          style={{ whiteSpace: "pre" }}
        >
          {el.content.replace(/\r?\n/g, " ")}
        </text>
      );
    }
    case "barcode":
      return (
        <g data-kind="barcode">
          <path d={rectsPath(barcodeBars(el))} fill={INK} />
          {el.showText ? (
            <text
              x={el.x + el.width / 2}
              y={el.y + el.height}
              textAnchor="middle"
              fontFamily={MONO}
              fontSize={barcodeTextSize(el.height)}
              fill={INK}
            >
              {el.content}
            </text>
          ) : null}
        </g>
      );
    case "qrcode": {
      const qr = qrSketch(el);
      return (
        <g data-kind="qrcode">
          <rect x={qr.frame.x} y={qr.frame.y} width={qr.frame.w} height={qr.frame.h} fill="#fff" stroke={INK} strokeWidth={QR_FRAME_STROKE} />
          {qr.finders.map((f, i) => (
            <g key={i}>
              <rect x={f.outer.x} y={f.outer.y} width={f.outer.w} height={f.outer.h} fill="none" stroke={INK} strokeWidth={QR_FINDER_STROKE} />
              <rect x={f.inner.x} y={f.inner.y} width={f.inner.w} height={f.inner.h} fill={INK} />
            </g>
          ))}
          {qr.dots.map((d, i) => (
            <rect key={`d${i}`} x={d.x} y={d.y} width={d.w} height={d.h} fill={INK} />
          ))}
        </g>
      );
    }
    case "line":
      return <line x1={el.x} y1={el.y} x2={el.x + el.width} y2={el.y} stroke={INK} strokeWidth={strokeWidth(el)} />;
    case "image":
      return typeof el.data === "string" && el.data.startsWith("data:image/") ? (
        <image data-kind="image" x={el.x} y={el.y} width={el.width} height={el.height} href={el.data} preserveAspectRatio="none" />
      ) : null;
    case "box":
      return <rect x={el.x} y={el.y} width={el.width} height={el.height} fill="none" stroke={INK} strokeWidth={strokeWidth(el)} />;
    default:
      return null;
  }
}
