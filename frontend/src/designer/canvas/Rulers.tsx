import { memo } from "react";
import { rulerMarks } from "./rulerMarks";

interface Props {
  lengthMm: number;
  pagePx: number;
  p: number;
}

/** Numbers every 10 mm above the page; lined up with it, not interactive. */
export const TopRuler = memo(function TopRuler({ lengthMm, pagePx, p }: Props) {
  return (
    <div className="ruler ruler-top" style={{ width: pagePx + 2 }} aria-hidden="true">
      {rulerMarks(lengthMm, p).map((m) => (
        <span key={m.label} className="ruler-mark" style={{ left: m.at, top: 2 }}>
          {m.label}
        </span>
      ))}
    </div>
  );
});

/** Numbers every 10 mm left of the page. */
export const LeftRuler = memo(function LeftRuler({ lengthMm, pagePx, p }: Props) {
  return (
    <div className="ruler ruler-left" style={{ height: pagePx + 2 }} aria-hidden="true">
      {rulerMarks(lengthMm, p).map((m) => (
        <span key={m.label} className="ruler-mark" style={{ top: m.at, left: 3 }}>
          {m.label}
        </span>
      ))}
    </div>
  );
});
