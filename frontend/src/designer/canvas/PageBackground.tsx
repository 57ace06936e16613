import type { Context } from "konva/lib/Context";
import { memo } from "react";
import { Layer, Rect, Shape } from "./konva";
import { visibleGridLines } from "./gridDots";
import type { SurfaceWindow } from "./useVisibleWindow";

const DOT_PX = 1.5;
const DOT_COLOUR = "#CBD5E1";
const SAFE_INSET_MM = 1.5;
const SAFE_MIN_PX = 10;

interface Props {
  widthMm: number;
  heightMm: number;
  pageWidthPx: number;
  pageHeightPx: number;
  p: number;
  showGrid: boolean;
  view: SurfaceWindow;
}

/** White page, dot grid and safe-area frame: drawn once per size, zoom or scroll change, never hit-tested. */
export const PageBackground = memo(function PageBackground({ widthMm, heightMm, pageWidthPx, pageHeightPx, p, showGrid, view }: Props) {
  const inset = SAFE_INSET_MM * p;
  return (
    <Layer listening={false}>
      <Rect x={0} y={0} width={pageWidthPx} height={pageHeightPx} fill="#ffffff" perfectDrawEnabled={false} />
      {showGrid ? (
        <Shape
          perfectDrawEnabled={false}
          sceneFunc={(context: Context) => {
            // One path of squares for the visible dots only: a 1000 mm page has 40 000 of them.
            const xs = visibleGridLines(widthMm, p, view.left, view.left + view.width);
            const ys = visibleGridLines(heightMm, p, view.top, view.top + view.height);
            const c = context._context;
            c.fillStyle = DOT_COLOUR;
            c.beginPath();
            for (const y of ys) for (const x of xs) c.rect(x * p - DOT_PX / 2, y * p - DOT_PX / 2, DOT_PX, DOT_PX);
            c.fill();
          }}
        />
      ) : null}
      <Rect
        x={inset}
        y={inset}
        width={Math.max(SAFE_MIN_PX, pageWidthPx - 2 * inset)}
        height={Math.max(SAFE_MIN_PX, pageHeightPx - 2 * inset)}
        stroke="#E2E8F0"
        strokeWidth={1}
        dash={[3, 3]}
        perfectDrawEnabled={false}
      />
    </Layer>
  );
});
