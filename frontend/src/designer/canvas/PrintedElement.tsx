import type { Group as KonvaGroup } from "konva/lib/Group";
import type { Transformer as KonvaTransformer } from "konva/lib/shapes/Transformer";
import { memo, useLayoutEffect, useRef } from "react";
import type { LabelElement } from "../../labels/types";
import { missingCharactersText } from "../print/printWarnings";
import { type ElementGestures, ElementGroup, UnreadablePicture, WarningMark } from "./ElementGroup";
import type { ElementView } from "./elementView";
import { Group, Rect, Shape as KonvaShape } from "./konva";
import type { PrintedPicture } from "./printedDots";
import { inkRect, inkShortOfFrame, printedFrame } from "./printedFrame";

const SELECTION = "#7C3AED";
const FAINT_FRAME = "#CBD5E1";
const PLACEHOLDER_FILL = "#f8fafc";
/** Something empty (a text of spaces) can still be grabbed. */
const MIN_GRAB_PX = 8;

interface Props {
  element: LabelElement;
  view: ElementView;
  picture: PrintedPicture<HTMLImageElement>;
  p: number;
  selected: boolean;
  gestures: ElementGestures;
  warning?: string;
}

/**
 * An element drawn from the dots the host prints for it, at its position. Its frame (in
 * the element's own millimetres, turned as it prints) takes the pointer and the handles.
 */
export const PrintedElement = memo(function PrintedElement({ element, view, picture, p, selected, gestures, warning }: Props) {
  const ink = inkRect(picture, p);
  const frame = printedFrame(element, view, { right: ink.x + ink.width, bottom: ink.y + ink.height });
  const faint = inkShortOfFrame(view.kind, frame, picture, p);
  const image = picture.image;
  const empty = !frame && !image;
  const group = useRef<KonvaGroup>(null);
  // The printed drawing replaces the stand-in's node, which took the selection frame with it.
  useLayoutEffect(() => {
    const node = group.current;
    if (!node || !selected) return;
    const tr = node.getStage()?.findOne<KonvaTransformer>("Transformer");
    if (!tr) return;
    const held = tr.nodes();
    if (held.includes(node)) return;
    tr.nodes([...held.filter((n) => n.getStage() && n.id() !== node.id()), node]);
    tr.getLayer()?.batchDraw();
    // Only when this node first stands in; later selections are the canvas's.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <ElementGroup view={view} gestures={gestures} turn={0} hostDots groupRef={group}>
      {frame ? (
        <Rect
          name="element-frame"
          width={frame.width}
          height={frame.height}
          rotation={frame.rotation}
          fill="rgba(0,0,0,0)"
          stroke={selected && (view.kind === "barcode" || view.kind === "qrcode") ? SELECTION : faint ? FAINT_FRAME : undefined}
          strokeWidth={selected ? 1.5 : 1}
          strokeScaleEnabled={false}
          perfectDrawEnabled={false}
        />
      ) : null}
      {picture.leftOut && frame ? (
        <UnreadablePicture width={frame.width} height={frame.height} reason={picture.leftOut} selected={selected} />
      ) : null}
      {image ? (
        <KonvaShape
          name="preview-image printed-dots"
          x={ink.x}
          y={ink.y}
          width={ink.width}
          height={ink.height}
          perfectDrawEnabled={false}
          sceneFunc={(ctx) => {
            // Dots as squares from one pixel a dot up; below that, a dot per pixel would drop
            // every other stroke of small text, so the dots are averaged into grey instead.
            ctx.setAttr("imageSmoothingEnabled", ink.width < image.width);
            ctx.drawImage(image, 0, 0, ink.width, ink.height);
          }}
          hitFunc={(ctx, shape) => {
            ctx.beginPath();
            ctx.rect(0, 0, shape.width(), shape.height());
            ctx.closePath();
            ctx.fillStrokeShape(shape);
          }}
        />
      ) : null}
      {!image && frame && (view.kind === "barcode" || view.kind === "qrcode") ? (
        // Nothing prints (content the symbology cannot encode): the placeholder, as before the host answers.
        <Rect
          name="preview-placeholder"
          width={frame.width}
          height={frame.height}
          rotation={frame.rotation}
          fill={PLACEHOLDER_FILL}
          stroke={selected ? SELECTION : FAINT_FRAME}
          strokeWidth={selected ? 1.5 : 1}
          strokeScaleEnabled={false}
          perfectDrawEnabled={false}
        />
      ) : null}
      {empty ? <Rect name="element-frame" width={MIN_GRAB_PX} height={MIN_GRAB_PX} fill="rgba(0,0,0,0)" /> : null}
      {picture.missingCharacters.length > 0 ? (
        <Group x={ink.x} y={ink.y} listening={false}>
          <WarningMark text={missingCharactersText(picture.missingCharacters)} width={ink.width} height={ink.height} />
        </Group>
      ) : null}
      {warning && frame ? <WarningMark text={warning} width={frame.width} height={frame.height} /> : null}
    </ElementGroup>
  );
}, sameDrawing);

/**
 * Whether the drawing stays as it is: a changed content keeps showing the previous dots until
 * the new ones come, so the layer of every other element is not redrawn for it.
 */
function sameDrawing(a: Props, b: Props): boolean {
  if (a.picture !== b.picture || a.p !== b.p || a.selected !== b.selected || a.gestures !== b.gestures || a.warning !== b.warning) {
    return false;
  }
  if (a.view.id !== b.view.id || a.view.kind !== b.view.kind || a.view.x !== b.view.x || a.view.y !== b.view.y) return false;
  const fa = printedFrame(a.element, a.view, { right: 0, bottom: 0 });
  const fb = printedFrame(b.element, b.view, { right: 0, bottom: 0 });
  return fa === fb || (fa !== null && fb !== null && fa.width === fb.width && fa.height === fb.height && fa.rotation === fb.rotation);
}
