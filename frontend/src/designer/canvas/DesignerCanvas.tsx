import type { Layer as KonvaLayer } from "konva/lib/Layer";
import type { KonvaEventObject, Node as KonvaNode } from "konva/lib/Node";
import type { Stage as KonvaStage } from "konva/lib/Stage";
import type { Transformer as KonvaTransformer } from "konva/lib/shapes/Transformer";
import { useLayoutEffect, useMemo, useRef } from "react";
import { barcodeProblems } from "../../hostRules/barcodeContent";
import type { LabelElement } from "../../labels/types";
import { gesturePosition, selectedIdsOf, useDesignerStore } from "../designerStore";
import { createBandSelect } from "../selection/bandGesture";
import { createGroupDrag } from "../selection/groupDrag";
import { showGroupFrame } from "../selection/groupFrame";
import { useWheelZoom } from "../zoom/useWheelZoom";
import { isTypingTarget } from "../keyboard/designerKeys";
import { pxPerMm, roundHalfUp } from "../units";
import { useDrawingDpi } from "./drawingDpi";
import { useCurrentHitGraph } from "./currentHitGraph";
import type { ElementGestures } from "./ElementGroup";
import { ElementNode } from "./ElementNode";
import { elementView } from "./elementView";
import { Layer, Stage, Transformer } from "./konva";
import { PageBackground } from "./PageBackground";
import { PointerHoldContext, usePointerHold } from "./pointerHold";
import { LeftRuler, TopRuler } from "./Rulers";
import { acceptFrame, storedAfterResize } from "./transformResult";
import { useVisibleWindow } from "./useVisibleWindow";
import "./canvas.css";

const SELECTION = "#7C3AED";
const ALL_ANCHORS = [
  "top-left",
  "top-center",
  "top-right",
  "middle-right",
  "bottom-right",
  "bottom-center",
  "bottom-left",
  "middle-left",
];
/** Drawn page sides stay within this; only absurd imported sizes come near it. */
const MAX_PAGE_MM = 5000;

function pageMm(v: unknown): number {
  return typeof v === "number" && Number.isFinite(v) && v > 0 ? Math.min(v, MAX_PAGE_MM) : 1;
}

/** Stable React keys even for records with missing or repeated ids. */
function elementKeys(elements: readonly LabelElement[]): string[] {
  const seen = new Set<string>();
  return elements.map((el, i) => {
    const id = typeof el?.id === "string" ? el.id : "";
    const key = id && !seen.has(id) ? id : `#${i}`;
    seen.add(key);
    return key;
  });
}

export function DesignerCanvas() {
  const elements = useDesignerStore((s) => s.elements);
  const selectedId = useDesignerStore((s) => s.selectedElementId);
  const selectedIds = useDesignerStore((s) => s.selectedIds);
  const labelSize = useDesignerStore((s) => s.labelSize);
  const zoom = useDesignerStore((s) => s.zoom);
  const showGrid = useDesignerStore((s) => s.showGrid);

  const p = pxPerMm(zoom);
  const widthMm = pageMm(labelSize.width);
  const heightMm = pageMm(labelSize.height);
  const pageW = roundHalfUp(widthMm * p);
  const pageH = roundHalfUp(heightMm * p);

  const scrollerRef = useRef<HTMLDivElement>(null);
  const pageRef = useRef<HTMLDivElement>(null);
  const stageRef = useRef<KonvaStage>(null);
  const elementsLayerRef = useRef<KonvaLayer>(null);
  const overlayLayerRef = useRef<KonvaLayer>(null);
  const transformerRef = useRef<KonvaTransformer>(null);
  const view = useVisibleWindow(scrollerRef, pageRef, pageW, pageH);
  useCurrentHitGraph(stageRef, [elementsLayerRef, overlayLayerRef]);
  const hold = usePointerHold();

  // The gestures read the zoom when they happen.
  const zoomRef = useRef(zoom);
  useLayoutEffect(() => {
    zoomRef.current = zoom;
  });
  useWheelZoom(scrollerRef, pageRef, zoom);

  const drag = useMemo(
    () =>
      // eslint-disable-next-line react-hooks/refs -- the getters are called by the gestures, after render
      createGroupDrag({
        store: useDesignerStore.getState,
        home: () => elementsLayerRef.current,
        overlay: () => overlayLayerRef.current,
        transformer: () => transformerRef.current,
      }),
    [],
  );
  // eslint-disable-next-line react-hooks/refs -- the getter is called by the gesture, after render
  const band = useMemo(() => createBandSelect({ store: useDesignerStore.getState, overlay: () => overlayLayerRef.current }), []);

  const gestures = useMemo<ElementGestures>(() => {
    const store = useDesignerStore.getState;
    const homes = new WeakMap<KonvaNode, number>();

    // The element under the pointer is drawn on a layer of its own while it moves, so
    // the page and the other elements are not redrawn on every pointer move.
    const lift = (node: KonvaNode) => {
      const overlay = overlayLayerRef.current;
      if (!overlay || node.getLayer() === overlay) return;
      homes.set(node, node.zIndex());
      node.moveTo(overlay);
      transformerRef.current?.moveToTop();
      elementsLayerRef.current?.batchDraw();
    };
    const settle = (node: KonvaNode) => {
      const home = elementsLayerRef.current;
      if (!home || node.getLayer() === home) return;
      const index = homes.get(node) ?? home.children.length;
      node.moveTo(home);
      node.zIndex(Math.min(index, home.children.length - 1));
      home.batchDraw();
      overlayLayerRef.current?.batchDraw();
    };
    // Back to exactly what the store holds (a snapped or refused change leaves no trace).
    const redrawFromStore = (node: KonvaNode) => {
      const el = store().elements.find((e) => e?.id === node.id());
      const v = el ? elementView(el, pxPerMm(zoomRef.current)) : null;
      node.scale({ x: 1, y: 1 });
      if (v) node.position({ x: v.x, y: v.y });
      transformerRef.current?.forceUpdate();
      node.getLayer()?.batchDraw();
    };
    const own = (e: KonvaEventObject<Event>) => e.target === e.currentTarget;

    return {
      select: (id, evt) => {
        if (!id) return;
        if (evt && (evt.shiftKey || evt.ctrlKey || evt.metaKey)) store().toggleSelected(id);
        else store().setSelectedElement(id);
      },
      dragStart: (e) => {
        if (own(e)) drag.start(e.target);
      },
      dragEnd: (e) => {
        if (own(e)) drag.end(e.target, e.evt?.altKey === true);
      },
      transformStart: (e) => {
        if (own(e)) lift(e.target);
      },
      transformEnd: (e) => {
        if (!own(e)) return;
        const node = e.target;
        settle(node);
        const el = store().elements.find((x) => x?.id === node.id());
        const v = el ? elementView(el, pxPerMm(zoomRef.current)) : null;
        if (el && v) {
          const typeface = v.kind === "text" && v.typeface !== null;
          // A typeface's frame is its drawn box, which may be the width of its lines.
          const own = typeface ? node.getClientRect({ skipTransform: true }) : null;
          const base =
            v.kind === "qrcode"
              ? { w: v.sizePx, h: v.sizePx }
              : v.kind === "box" || v.kind === "barcode" || v.kind === "image"
                ? { w: v.widthPx, h: v.heightPx }
                : own
                  ? { w: own.width, h: own.height }
                  : { w: 0, h: 0 };
          const frame = {
            x: node.x(),
            y: node.y(),
            width: base.w * Math.abs(node.scaleX()),
            height: base.h * Math.abs(node.scaleY()),
          };
          const patch = storedAfterResize(el.type, frame, zoomRef.current, typeface);
          if (patch) store().updateElement(node.id(), gesturePosition(store(), patch));
        }
        redrawFromStore(node);
      },
      hover: (on) => {
        const container = stageRef.current?.container();
        if (container) container.style.cursor = on ? "move" : "";
      },
    };
  }, [drag]);

  // Barcodes the printer would skip, marked on the canvas with the reason.
  const warnings = useMemo(
    () => new Map(barcodeProblems(elements).map((w) => [w.index, w.severity === "error" ? w.reason : `${w.name} ${w.reason}`])),
    [elements],
  );

  const selected = elements.find((e) => e?.id === selectedId);
  const selectedSet = new Set(selectedIdsOf({ elements, selectedIds, selectedElementId: selectedId }));
  const several = selectedSet.size > 1;
  const selectedKind = several ? "several" : selected?.type;

  // The frame follows the selection, the zoom and every change of the selected element.
  useLayoutEffect(() => {
    const tr = transformerRef.current;
    const stage = stageRef.current;
    if (!tr || !stage) return;
    const chosen = selectedSet;
    const nodes = chosen.size ? stage.find((n: KonvaNode) => n.hasName("element") && chosen.has(n.id())) : [];
    const current = tr.nodes();
    // Several selected get a plain frame: the Transformer would drag them all by itself.
    const framed = nodes.length === 1 ? nodes : [];
    if (framed.length) {
      if (current.length !== 1 || current[0] !== framed[0]) tr.nodes(framed);
      else tr.forceUpdate();
    } else if (current.length) {
      tr.nodes([]);
    }
    if (overlayLayerRef.current) showGroupFrame(overlayLayerRef.current, nodes);
    tr.getLayer()?.batchDraw();
  });

  const onStagePointerDown = (e: KonvaEventObject<PointerEvent>) => {
    // Keys belong to the canvas again once the user works on it.
    const active = document.activeElement;
    if (isTypingTarget(active)) (active as HTMLElement).blur();
    if (e.target !== e.target.getStage()) return;
    const adding = e.evt.shiftKey || e.evt.ctrlKey || e.evt.metaKey;
    if (!adding) useDesignerStore.getState().setSelectedElement(null);
    band.start(e.target.getStage()!, e.evt, adding);
  };

  const keys = elementKeys(elements);
  const percent = roundHalfUp(zoom * 100);
  const drawingDpi = useDrawingDpi();

  return (
    <div className="designer-workspace" ref={scrollerRef}>
      <div className="workspace-inner">
        <div className="workspace-block">
          <TopRuler lengthMm={widthMm} pagePx={pageW} p={p} />
          <div className="workspace-row">
            <LeftRuler lengthMm={heightMm} pagePx={pageH} p={p} />
            <div className="page-frame">
              <div
                className="label-page"
                ref={pageRef}
                style={{ width: pageW, height: pageH }}
                aria-label="Label page"
                data-page-width={pageW}
                data-page-height={pageH}
              >
                <div
                  className="label-surface"
                  style={{ left: view.left, top: view.top, width: view.width, height: view.height }}
                >
                  <Stage
                    ref={stageRef}
                    width={Math.max(1, view.width)}
                    height={Math.max(1, view.height)}
                    x={-view.left}
                    y={-view.top}
                    onPointerDown={onStagePointerDown}
                    onDragMove={(e) => drag.move(e.target, e.evt?.altKey === true)}
                  >
                    <PageBackground
                      widthMm={widthMm}
                      heightMm={heightMm}
                      pageWidthPx={pageW}
                      pageHeightPx={pageH}
                      p={p}
                      showGrid={showGrid}
                      view={view}
                    />
                    <Layer ref={elementsLayerRef}>
                      <PointerHoldContext.Provider value={hold}>
                        {elements.map((el, i) => (
                          <ElementNode
                            key={keys[i]}
                            element={el}
                            p={p}
                            selected={selectedSet.has(el?.id)}
                            gestures={gestures}
                            warning={warnings.get(i)}
                          />
                        ))}
                      </PointerHoldContext.Provider>
                    </Layer>
                    <Layer ref={overlayLayerRef}>
                      <Transformer
                        ref={transformerRef}
                        rotateEnabled={false}
                        flipEnabled={false}
                        // A picture keeps its proportions only while Shift is held.
                        keepRatio={selectedKind !== "image"}
                        enabledAnchors={selectedKind === "line" || several ? [] : ALL_ANCHORS}
                        ignoreStroke={selectedKind !== "line"}
                        anchorSize={7}
                        anchorFill="#ffffff"
                        anchorStroke={SELECTION}
                        anchorStrokeWidth={1}
                        anchorCornerRadius={0}
                        borderStroke={SELECTION}
                        borderStrokeWidth={1}
                        boundBoxFunc={acceptFrame}
                      />
                    </Layer>
                  </Stage>
                </div>
              </div>
            </div>
          </div>
        </div>
        <p className="dimension-badge">{`${String(labelSize.width)} × ${String(labelSize.height)} mm (${String(drawingDpi)} DPI) • ${percent}% view`}</p>
      </div>
    </div>
  );
}
