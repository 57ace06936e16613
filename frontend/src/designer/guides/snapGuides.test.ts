import { describe, expect, it } from "vitest";
import { snapToGuides } from "./snapGuides";

const page = { w: 400, h: 300 };
const base = { page, margin: 8, threshold: 5 };

describe("guides while dragging", () => {
  it.each([
    // name, moving, others, move, guides met (axis at)
    ["left edge meets another's left edge", { x: 102, y: 40, w: 20, h: 10 }, [{ x: 100, y: 150, w: 50, h: 20 }], [-2, 0], ["x 100"]],
    ["right edge meets another's left edge", { x: 76, y: 40, w: 20, h: 10 }, [{ x: 100, y: 150, w: 50, h: 20 }], [4, 0], ["x 100"]],
    ["centre meets another's centre", { x: 114, y: 40, w: 20, h: 10 }, [{ x: 100, y: 150, w: 50, h: 20 }], [1, 0], ["x 125"]],
    ["top meets another's bottom", { x: 300, y: 173, w: 20, h: 10 }, [{ x: 100, y: 150, w: 50, h: 20 }], [0, -3], ["y 170"]],
    ["the label's centre", { x: 188, y: 100, w: 20, h: 10 }, [], [2, 0], ["x 200"]],
    ["the label's margins", { x: 10, y: 283, w: 20, h: 10 }, [], [-2, -1], ["x 8", "y 292"]],
    ["too far: no move, no guide", { x: 60, y: 60, w: 20, h: 10 }, [{ x: 100, y: 150, w: 50, h: 20 }], [0, 0], []],
  ])("%s", (_, moving, others, move, met) => {
    const r = snapToGuides({ ...base, moving, others });
    expect([r.dx, r.dy]).toEqual(move);
    expect(r.guides.map((g) => `${g.axis} ${String(g.at)}`).sort()).toEqual([...met].sort());
  });

  it("the nearest line wins, and a guide spans both elements", () => {
    const r = snapToGuides({
      ...base,
      moving: { x: 52, y: 40, w: 20, h: 10 },
      others: [
        { x: 49, y: 100, w: 10, h: 10 },
        { x: 55, y: 200, w: 30, h: 10 },
      ],
    });
    expect(r.dx).toBe(2);
    expect(r.guides).toEqual([{ axis: "x", at: 54, from: 40, to: 110 }]);
  });
});
