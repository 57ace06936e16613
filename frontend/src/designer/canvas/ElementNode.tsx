import type { KonvaEventObject } from "konva/lib/Node";
import { memo } from "react";
import type { BarcodeElement, LabelElement, QrCodeElement } from "../../labels/types";
import { useBarcodePreview } from "../preview/useBarcodePreview";
import { useQrPreview } from "../preview/useQrPreview";
import { CANVAS_FONT_FAMILY, type ElementView, elementView } from "./elementView";
import { Group, Image, Line, Rect, Text } from "./konva";

const SELECTION = "#7C3AED";
const PLACEHOLDER_FILL = "#f8fafc";
const PLACEHOLDER_BORDER = "#CBD5E1";
const INK = "#000000";
/** A thin line stays easy to grab. */
const LINE_GRAB_PX = 10;

/** Mouse gestures of every element; the canvas owns what they do. */
export interface ElementGestures {
  select: (id: string) => void;
  dragStart: (e: KonvaEventObject<DragEvent>) => void;
  dragEnd: (e: KonvaEventObject<DragEvent>) => void;
  transformStart: (e: KonvaEventObject<Event>) => void;
  transformEnd: (e: KonvaEventObject<Event>) => void;
  hover: (on: boolean) => void;
}

interface Props {
  element: LabelElement;
  p: number;
  selected: boolean;
  gestures: ElementGestures;
}

export const ElementNode = memo(function ElementNode({ element, p, selected, gestures }: Props) {
  const view = elementView(element, p);
  if (!view) return null;
  switch (view.kind) {
    case "barcode":
      return <BarcodeNode element={element as BarcodeElement} view={view} p={p} selected={selected} gestures={gestures} />;
    case "qrcode":
      return <QrNode element={element as QrCodeElement} view={view} p={p} selected={selected} gestures={gestures} />;
    default:
      return (
        <ElementGroup view={view} gestures={gestures}>
          <Shape view={view} />
        </ElementGroup>
      );
  }
});

function ElementGroup({ view, gestures, children }: { view: ElementView; gestures: ElementGestures; children: React.ReactNode }) {
  return (
    <Group
      id={view.id}
      name={`element element-${view.kind}`}
      x={view.x}
      y={view.y}
      rotation={view.kind === "text" ? view.rotation : 0}
      draggable
      onClick={() => gestures.select(view.id)}
      onTap={() => gestures.select(view.id)}
      onDragStart={gestures.dragStart}
      onDragEnd={gestures.dragEnd}
      onTransformStart={gestures.transformStart}
      onTransformEnd={gestures.transformEnd}
      onMouseEnter={() => gestures.hover(true)}
      onMouseLeave={() => gestures.hover(false)}
    >
      {children}
    </Group>
  );
}

function Shape({ view }: { view: ElementView }) {
  switch (view.kind) {
    case "text":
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
          points={[0, 0, view.lengthPx, 0]}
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
          stroke={INK}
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

function BarcodeNode({ element, view, p, selected, gestures }: PictureProps<BarcodeElement>) {
  const image = useBarcodePreview(element, p);
  if (view.kind !== "barcode") return null;
  return (
    <ElementGroup view={view} gestures={gestures}>
      <Picture image={image} width={view.widthPx} height={view.heightPx} selected={selected} />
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
