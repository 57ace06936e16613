import type { Group as KonvaGroup } from "konva/lib/Group";
import type { KonvaEventObject } from "konva/lib/Node";
import { CANVAS_FONT_FAMILY, type ElementView } from "./elementView";
import { Group, Line, Rect, Text } from "./konva";

// The group every element is drawn in, and the marks drawn over its own drawing or its
// printed dots alike.

const SELECTION = "#7C3AED";
const INK = "#000000";
const WARNING = "#d97706";
const WARNING_TEXT = "#92400e";
const WARNING_BAND = "rgba(255, 251, 235, 0.92)";

/** Mouse gestures of every element; the canvas owns what they do. */
export interface ElementGestures {
  /** A click; with Shift, Ctrl or Meta held it adds or takes away. */
  select: (id: string, evt?: MouseEvent) => void;
  dragStart: (e: KonvaEventObject<DragEvent>) => void;
  dragEnd: (e: KonvaEventObject<DragEvent>) => void;
  transformStart: (e: KonvaEventObject<Event>) => void;
  transformEnd: (e: KonvaEventObject<Event>) => void;
  hover: (on: boolean) => void;
}

export function ElementGroup({
  view,
  gestures,
  children,
  turn,
  hostDots = false,
  groupRef,
}: {
  view: ElementView;
  gestures: ElementGestures;
  children: React.ReactNode;
  /** Overrides the turn of the drawing (the host's dots come turned already). */
  turn?: number;
  /** The children are the host's printed dots, which carry a text's white on black already. */
  hostDots?: boolean;
  groupRef?: React.Ref<KonvaGroup>;
}) {
  return (
    <Group
      ref={groupRef}
      id={view.id}
      name={`element element-${view.kind}`}
      x={view.x}
      y={view.y}
      // Printed lines turn each about its own start, as the printer turns each line.
      rotation={turn ?? ((view.kind === "text" && !view.printed) || view.kind === "image" ? view.rotation : 0)}
      draggable
      onClick={(e) => gestures.select(view.id, e.evt)}
      onTap={() => gestures.select(view.id)}
      onDragStart={gestures.dragStart}
      onDragEnd={gestures.dragEnd}
      onTransformStart={gestures.transformStart}
      onTransformEnd={gestures.transformEnd}
      onMouseEnter={() => gestures.hover(true)}
      onMouseLeave={() => gestures.hover(false)}
    >
      {children}
      {view.kind === "text" && view.reversed && !hostDots ? (
        // Turned over like the printer's REVERSE: black where nothing was, clear where ink was.
        <Rect
          width={view.reversed.widthPx}
          height={view.reversed.heightPx}
          fill={INK}
          globalCompositeOperation="xor"
          perfectDrawEnabled={false}
        />
      ) : null}
    </Group>
  );
}

/**
 * A dashed outline and the reason in a band along the top, inside the element's box so
 * that the selection frame keeps to the element.
 */
export function WarningMark({ text, width, height }: { text: string; width: number; height: number }) {
  const fontPx = Math.max(8, Math.min(11, height / 3));
  const band = Math.min(height, fontPx + 4);
  return (
    <Group name="barcode-warning" listening={false}>
      <Rect width={width} height={band} fill={WARNING_BAND} perfectDrawEnabled={false} />
      <Text
        x={3}
        y={(band - fontPx) / 2}
        width={Math.max(0, width - 6)}
        height={fontPx}
        text={text}
        fontFamily={CANVAS_FONT_FAMILY}
        fontSize={fontPx}
        fontStyle="600"
        fill={WARNING_TEXT}
        lineHeight={1}
        wrap="none"
        ellipsis
        perfectDrawEnabled={false}
      />
      <Rect
        width={width}
        height={height}
        stroke={WARNING}
        strokeWidth={1.5}
        dash={[5, 3]}
        strokeScaleEnabled={false}
        perfectDrawEnabled={false}
      />
    </Group>
  );
}

/** A picture that cannot be read: kept, drawn as a crossed box with the reason. */
export function UnreadablePicture({ width, height, reason, selected }: { width: number; height: number; reason: string; selected: boolean }) {
  const fontPx = Math.max(8, Math.min(11, height / 4));
  return (
    <Group name="image-unreadable">
      <Rect
        width={width}
        height={height}
        fill={WARNING_BAND}
        stroke={selected ? SELECTION : WARNING}
        strokeWidth={1.5}
        strokeScaleEnabled={false}
        perfectDrawEnabled={false}
      />
      <Line points={[0, 0, width, height]} stroke={WARNING} strokeWidth={1} strokeScaleEnabled={false} listening={false} />
      <Line points={[width, 0, 0, height]} stroke={WARNING} strokeWidth={1} strokeScaleEnabled={false} listening={false} />
      <Text
        x={3}
        y={3}
        width={Math.max(0, width - 6)}
        height={Math.max(0, height - 6)}
        text={reason}
        fontFamily={CANVAS_FONT_FAMILY}
        fontSize={fontPx}
        fontStyle="600"
        fill={WARNING_TEXT}
        ellipsis
        listening={false}
        perfectDrawEnabled={false}
      />
    </Group>
  );
}
