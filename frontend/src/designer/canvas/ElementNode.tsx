import { memo, useMemo } from "react";
import type { BarcodeElement, ImageElement, LabelElement, QrCodeElement } from "../../labels/types";
import { useImagePreview } from "../image/useImagePreview";
import { useBarcodePreview } from "../preview/useBarcodePreview";
import { useQrPreview } from "../preview/useQrPreview";
import { canvasFace } from "../typeface/canvasFace";
import { useCanvasFontKey } from "../typeface/faceReady";
import { useFontList } from "../typeface/fontList";
import { canvasFont, cssFamily } from "../typeface/typefaces";
import { type ElementGestures, ElementGroup, UnreadablePicture, WarningMark } from "./ElementGroup";
import { CANVAS_FONT_FAMILY, type ElementView, type TypefaceView, elementView } from "./elementView";
import { graphicFont, graphicLineWidth, useGraphicFont } from "./graphicFont";
import { Image, Line, Rect, Shape as KonvaShape, Text } from "./konva";
import type { PrintedLine } from "./printedText";
import { PrintedElement } from "./PrintedElement";
import { layoutTypefaceText } from "../../hostRules/typefaceLayout";
import { useElementDots } from "./useElementDots";

const SELECTION = "#7C3AED";
const PLACEHOLDER_FILL = "#f8fafc";
const PLACEHOLDER_BORDER = "#CBD5E1";
const INK = "#000000";
/** A thin line stays easy to grab. */
const LINE_GRAB_PX = 10;

interface Props {
  element: LabelElement;
  p: number;
  selected: boolean;
  gestures: ElementGestures;
  /** Why the printer would skip this element, in a few words; drawn on it. */
  warning?: string;
}

export const ElementNode = memo(function ElementNode({ element, p, selected, gestures, warning }: Props) {
  const view = elementView(element, p);
  // The host's dots when there are some; the drawings below stand in until then, and without a host.
  const printed = useElementDots(element);
  if (!view) return null;
  if (printed) {
    return (
      <PrintedElement element={element} view={view} picture={printed} p={p} selected={selected} gestures={gestures} warning={warning} />
    );
  }
  switch (view.kind) {
    case "barcode":
      return (
        <BarcodeNode element={element as BarcodeElement} view={view} p={p} selected={selected} gestures={gestures} warning={warning} />
      );
    case "qrcode":
      return <QrNode element={element as QrCodeElement} view={view} p={p} selected={selected} gestures={gestures} />;
    case "image":
      return <ImageNode element={element as ImageElement} view={view} p={p} selected={selected} gestures={gestures} />;
    default:
      return (
        <ElementGroup view={view} gestures={gestures}>
          <Shape view={view} />
        </ElementGroup>
      );
  }
});

function Shape({ view }: { view: ElementView }) {
  switch (view.kind) {
    case "text":
      if (view.typeface) return <TypefaceText text={view.text} face={view.typeface} />;
      if (view.printed) return <PrintedText lines={view.printed} rotation={view.rotation} bold={view.bold} />;
      return (
        <Text
          text={view.text}
          fontFamily={CANVAS_FONT_FAMILY}
          fontSize={view.fontPx}
          fontStyle={view.bold ? "bold" : "normal"}
          fill={INK}
          lineHeight={1}
          wrap="none"
          perfectDrawEnabled={false}
        />
      );
    case "line":
      return (
        <Line
          points={view.vertical ? [0, 0, 0, view.lengthPx] : [0, 0, view.lengthPx, 0]}
          stroke={INK}
          strokeWidth={view.strokePx}
          hitStrokeWidth={Math.max(LINE_GRAB_PX, view.strokePx)}
          strokeScaleEnabled={false}
          perfectDrawEnabled={false}
        />
      );
    case "box":
      return (
        <Rect
          width={view.widthPx}
          height={view.heightPx}
          stroke={view.filled ? undefined : INK}
          fill={view.filled ? INK : undefined}
          cornerRadius={view.radiusPx}
          strokeWidth={view.strokePx}
          strokeScaleEnabled={false}
          perfectDrawEnabled={false}
          // The whole area, not only the outline, takes the pointer.
          hitFunc={(ctx, shape) => {
            ctx.beginPath();
            ctx.rect(0, 0, shape.width(), shape.height());
            ctx.closePath();
            ctx.fillStrokeShape(shape);
          }}
        />
      );
    default:
      return null;
  }
}

/** A frame never shrinks below this, so an empty text can still be grabbed. */
const MIN_TEXT_FRAME_PX = 8;

/**
 * A text in a typeface, laid out as the host lays it out. Its shape is the element's box
 * (the selection frame, the wrapping width); lines beyond the box's height still show.
 */
function TypefaceText({ text, face }: { text: string; face: TypefaceView }) {
  const fonts = useFontList();
  const stack = cssFamily(face.family, fonts);
  const font = canvasFont(stack, face.emPx, face.bold, face.italic);
  const fontKey = useCanvasFontKey(canvasFont(stack, 16, face.bold, face.italic));
  const layout = useMemo(() => {
    const { measure, metrics } = canvasFace(font, face.emPx);
    return layoutTypefaceText(text, face.widthPx, face.align, metrics, measure);
    // fontKey: measured again once the face has loaded.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [font, face.emPx, text, face.widthPx, face.align, fontKey]);
  const width = face.widthPx > 0 ? face.widthPx : Math.max(MIN_TEXT_FRAME_PX, layout.width);
  const height = face.heightPx > 0 ? face.heightPx : Math.max(MIN_TEXT_FRAME_PX, layout.height);
  return (
    <KonvaShape
      name="typeface-text"
      width={width}
      height={height}
      perfectDrawEnabled={false}
      sceneFunc={(ctx) => {
        ctx.setAttr("font", font);
        ctx.setAttr("textBaseline", "alphabetic");
        ctx.setAttr("textAlign", "left");
        ctx.setAttr("fillStyle", INK);
        for (const line of layout.lines) ctx.fillText(line.text, line.x, line.baseline);
      }}
      hitFunc={(ctx, shape) => {
        ctx.beginPath();
        ctx.rect(0, 0, shape.width(), shape.height());
        ctx.closePath();
        ctx.fillStrokeShape(shape);
      }}
    />
  );
}

/** A text with a line in another script: every line at its printed place, such lines in the host's face. */
function PrintedText({ lines, rotation, bold }: { lines: PrintedLine[]; rotation: number; bold: boolean }) {
  const fontReady = useGraphicFont();
  return (
    <>
      {lines.map((line, i) =>
        line.graphic ? (
          // Keyed by the face's state: what was drawn and measured before it loaded is redone.
          <GraphicLine key={`${String(i)}-${String(fontReady)}`} line={line} rotation={rotation} />
        ) : (
          <Text
            key={i}
            y={line.top}
            rotation={rotation}
            text={line.text}
            fontFamily={CANVAS_FONT_FAMILY}
            fontSize={line.emPx}
            fontStyle={bold ? "bold" : "normal"}
            fill={INK}
            lineHeight={1}
            wrap="none"
            perfectDrawEnabled={false}
          />
        ),
      )}
    </>
  );
}

// Drawn from its baseline, which the host places by the font's own ascent; a Konva Text
// would place it by whatever metrics the engine reports.
function GraphicLine({ line, rotation }: { line: PrintedLine; rotation: number }) {
  const font = graphicFont(line.emPx);
  return (
    <KonvaShape
      y={line.top}
      rotation={rotation}
      width={graphicLineWidth(line.text, line.emPx)}
      height={line.cellPx}
      perfectDrawEnabled={false}
      sceneFunc={(ctx) => {
        ctx.setAttr("font", font);
        ctx.setAttr("textBaseline", "alphabetic");
        ctx.setAttr("textAlign", "left");
        ctx.setAttr("fillStyle", INK);
        ctx.fillText(line.text, 0, line.baseline);
      }}
      hitFunc={(ctx, shape) => {
        ctx.beginPath();
        ctx.rect(0, 0, shape.width(), shape.height());
        ctx.closePath();
        ctx.fillStrokeShape(shape);
      }}
    />
  );
}

function Picture({ image, width, height, selected }: { image: HTMLCanvasElement | null; width: number; height: number; selected: boolean }) {
  if (!image) {
    return (
      <Rect
        name="preview-placeholder"
        width={width}
        height={height}
        fill={PLACEHOLDER_FILL}
        stroke={selected ? SELECTION : PLACEHOLDER_BORDER}
        strokeWidth={selected ? 1.5 : 1}
        strokeScaleEnabled={false}
        perfectDrawEnabled={false}
      />
    );
  }
  return (
    <>
      <Image name="preview-image" image={image} width={width} height={height} perfectDrawEnabled={false} />
      {selected ? (
        <Rect width={width} height={height} stroke={SELECTION} strokeWidth={1.5} strokeScaleEnabled={false} listening={false} />
      ) : null}
    </>
  );
}

interface PictureProps<E> {
  element: E;
  view: ElementView;
  p: number;
  selected: boolean;
  gestures: ElementGestures;
}

function BarcodeNode({ element, view, p, selected, gestures, warning }: PictureProps<BarcodeElement> & { warning?: string }) {
  const image = useBarcodePreview(element, p);
  if (view.kind !== "barcode") return null;
  return (
    <ElementGroup view={view} gestures={gestures}>
      <Picture image={image} width={view.widthPx} height={view.heightPx} selected={selected} />
      {warning ? <WarningMark text={warning} width={view.widthPx} height={view.heightPx} /> : null}
    </ElementGroup>
  );
}

function QrNode({ element, view, p, selected, gestures }: PictureProps<QrCodeElement>) {
  const image = useQrPreview(element, p);
  if (view.kind !== "qrcode") return null;
  return (
    <ElementGroup view={view} gestures={gestures}>
      <Picture image={image} width={view.sizePx} height={view.sizePx} selected={selected} />
    </ElementGroup>
  );
}

/** The picture as its dots print: each dot a sharp square, not a blur. */
function ImageNode({ element, view, selected, gestures }: PictureProps<ImageElement>) {
  const result = useImagePreview(element as unknown as Record<string, unknown>);
  if (view.kind !== "image") return null;
  const { widthPx: w, heightPx: h } = view;
  return (
    <ElementGroup view={view} gestures={gestures}>
      {result && !result.ok ? (
        <UnreadablePicture width={w} height={h} reason={result.message} selected={selected} />
      ) : (
        <>
          {result ? <DotsImage image={result.image} width={w} height={h} /> : <Picture image={null} width={w} height={h} selected={selected} />}
          {selected ? <Rect width={w} height={h} stroke={SELECTION} strokeWidth={1.5} strokeScaleEnabled={false} listening={false} /> : null}
        </>
      )}
    </ElementGroup>
  );
}

/** The dots scaled without smoothing, so each stays a sharp square at any zoom. */
function DotsImage({ image, width, height }: { image: HTMLCanvasElement; width: number; height: number }) {
  return (
    <KonvaShape
      name="preview-image"
      width={width}
      height={height}
      perfectDrawEnabled={false}
      sceneFunc={(ctx) => {
        ctx.setAttr("imageSmoothingEnabled", false);
        ctx.drawImage(image, 0, 0, width, height);
      }}
      hitFunc={(ctx, shape) => {
        ctx.beginPath();
        ctx.rect(0, 0, shape.width(), shape.height());
        ctx.closePath();
        ctx.fillStrokeShape(shape);
      }}
    />
  );
}
