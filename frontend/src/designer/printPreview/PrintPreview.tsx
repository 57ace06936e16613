import type { CSSProperties } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import { alignOf, emPxForPoints } from "../canvas/typefaceLayout";
import { fieldsOf, nonZeroField, numberField, textField } from "../elementFields";
import { useFontList } from "../typeface/fontList";
import { cssFamily, sizePtOf, typefaceOf } from "../typeface/typefaces";
import { roundHalfUp } from "../units";
import "./printPreview.css";
import { previewFontPx, previewStrokePx, printPreviewScale, scaleBadgeText } from "./printPreviewRules";
import { pseudoBarRects, pseudoBarWidths } from "./pseudoBars";
import { PreviewImage } from "./PreviewImage";

export { printPreviewScale, scaleBadgeText };

const QR_PICTOGRAM =
  "M2 2h7v7H2V2zm2 2v3h3V4H4zm11-2h7v7h-7V2zm2 2v3h3V4h-3zM2 15h7v7H2v-7zm2 2v3h3v-3H4zm13-2h2v2h-2v-2zm-2 2h2v2h-2v-2zm4 0h2v2h-2v-2zm-2 2h2v2h-2v-2zm-2 2h2v2h-2v-2zm4 0h2v2h-2v-2zM11 2h2v4h-2V2zm0 6h2v2h-2V8zm0 4h2v2h-2v-2zm-4 1h2v2H7v-2zm4 2h2v2h-2v-2zm-2 2h2v2H9v-2zm2 2h2v2h-2v-2z";

interface Props {
  size: LabelSize;
  elements: LabelElement[];
  /** also show the scale badge above the paper; the print dialog shows it in its own header */
  showBadge?: boolean;
}

const px = (v: number) => Math.max(0, v);

/** A static, simplified drawing of the label as it will print; takes no mouse input. */
export function PrintPreview({ size, elements, showBadge = false }: Props) {
  const page = fieldsOf(size);
  const W = numberField(page.width, 0);
  const H = numberField(page.height, 0);
  const S = printPreviewScale(W, H);
  const list = Array.isArray(elements) ? elements : [];
  return (
    <div className="print-preview">
      {showBadge ? <span className="print-preview-badge">{scaleBadgeText(S)}</span> : null}
      <div
        className="print-preview-paper"
        data-testid="print-preview-paper"
        style={{ width: px(roundHalfUp(W * S)), height: px(roundHalfUp(H * S)), pointerEvents: "none" }}
      >
        {list.map((el, i) => (
          <PreviewElement key={i} el={el} S={S} W={W} />
        ))}
      </div>
    </div>
  );
}

/** A text in a typeface, in that face (or the bundled one it falls back to), at its size, aligned in its box. */
function TypefacePreviewText({ el, S, style }: { el: Record<string, unknown>; S: number; style: CSSProperties }) {
  const fonts = useFontList();
  const family = typefaceOf(el) ?? "";
  const shown: CSSProperties = {
    ...style,
    fontFamily: cssFamily(family, fonts),
    fontSize: emPxForPoints(sizePtOf(el.fontSizePt), S),
    fontStyle: el.italic === true ? "italic" : "normal",
    textAlign: alignOf(el.align),
    lineHeight: "normal",
    overflowWrap: "anywhere",
  };
  return (
    <div className="pp-el pp-text" data-kind="text" data-typeface={family} style={shown}>
      {textField(el.content)}
    </div>
  );
}

function PreviewElement({ el, S, W }: { el: unknown; S: number; W: number }) {
  const f = fieldsOf(el);
  const x = numberField(f.x, 0);
  const y = numberField(f.y, 0);
  const at: CSSProperties = { left: x * S, top: y * S };

  switch (f.type) {
    case "text": {
      const room = px((W - x) * S);
      const width = numberField(f.width, 0);
      const rotation = numberField(f.rotation, 0);
      const style: CSSProperties = {
        ...at,
        fontSize: previewFontPx(f.fontSize, S),
        fontWeight: f.bold === true ? 700 : 400,
        ...(width !== 0 ? { width: Math.min(px(width * S), room) } : { maxWidth: room }),
        ...(rotation !== 0 ? { transform: `rotate(${rotation}deg)` } : {}),
      };
      if (typefaceOf(f) !== null) return <TypefacePreviewText el={f} S={S} style={style} />;
      return (
        <div className="pp-el pp-text" data-kind="text" style={style}>
          {textField(f.content)}
        </div>
      );
    }
    case "barcode": {
      const showText = f.showText === true;
      const widths = pseudoBarWidths(f.content);
      const total = widths.reduce((a, b) => a + b, 0);
      return (
        <div
          className="pp-el pp-barcode"
          data-kind="barcode"
          style={{ ...at, width: px(nonZeroField(f.width, 40) * S), height: px(numberField(f.height, 10) * S) }}
        >
          <svg
            className="pp-bars"
            viewBox={`0 0 ${total} 30`}
            preserveAspectRatio="none"
            style={{ height: showText ? "75%" : "100%" }}
            aria-hidden="true"
          >
            {pseudoBarRects(widths).map((r) => (
              <rect key={r.x} x={r.x} y={0} width={r.width} height={30} fill="#000" />
            ))}
          </svg>
          {showText ? (
            <div className="pp-barcode-text" style={{ fontSize: Math.max(8, roundHalfUp(1.9 * S)) }}>
              {textField(f.content)}
            </div>
          ) : null}
        </div>
      );
    }
    case "qrcode": {
      const side = px(numberField(f.size, 20) * S);
      return (
        <div className="pp-el pp-qr" data-kind="qrcode" style={{ ...at, width: side, height: side }}>
          <svg viewBox="0 0 24 24" aria-hidden="true">
            <path d={QR_PICTOGRAM} fill="#000" fillRule="nonzero" />
          </svg>
        </div>
      );
    }
    case "line":
      return (
        <div
          className="pp-el pp-line"
          data-kind="line"
          style={{ ...at, width: px(numberField(f.width, 10) * S), height: previewStrokePx(f.thickness, S) }}
        />
      );
    case "image":
      return <PreviewImage f={f} at={at} S={S} />;
    case "box":
      return (
        <div
          className="pp-el pp-box"
          data-kind="box"
          style={{
            ...at,
            width: px(numberField(f.width, 10) * S),
            height: px(numberField(f.height, 10) * S),
            borderWidth: previewStrokePx(f.thickness, S),
          }}
        />
      );
    default:
      return null;
  }
}
