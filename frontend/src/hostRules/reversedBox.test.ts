import { expect, test } from "vitest";
import { elementView } from "../designer/canvas/elementView";
import { reversedBoxMm } from "./reversedBox";

// The same boxes the host turns over (its REVERSE lines, in dots / 8).
test.each([
  [{ content: "AB\nC\nD", fontSize: "3", width: 10, height: 5 }, { w: 10, h: 10.5 }],
  [{ content: "ABCDEFGHIJ", fontSize: "1", width: 5, height: 3 }, { w: 10, h: 3 }],
  [{ content: "A\n", fontSize: "2", width: 0, height: 0 }, { w: 1.5, h: 2.5 }],
  [{ content: "Hi", fontFamily: "DejaVu Sans", width: 20, height: 6 }, { w: 20, h: 6 }],
])("%j turns over %j", (el, box) => {
  expect(reversedBoxMm(el)).toEqual(box);
});

test("the canvas view carries fill, radius, an upright line and the reversed box", () => {
  const box = elementView({ type: "box", id: "b", x: 1, y: 1, width: 20, height: 10, fill: true, radius: 30 }, 4);
  expect(box).toMatchObject({ filled: true, radiusPx: 20 });
  expect(elementView({ type: "box", id: "b", x: 1, y: 1, width: 20, height: 10 }, 4)).toMatchObject({ filled: false, radiusPx: 0 });
  expect(elementView({ type: "line", id: "l", x: 1, y: 1, width: 20, rotation: 90 }, 4)).toMatchObject({ vertical: true, lengthPx: 80 });
  expect(elementView({ type: "line", id: "l", x: 1, y: 1, width: 20, rotation: 180 }, 4)).toMatchObject({ vertical: false });
  const text = elementView({ type: "text", id: "t", x: 1, y: 1, content: "AB", fontSize: "3", width: 10, height: 5, reverse: true }, 4);
  expect(text).toMatchObject({ reversed: { widthPx: 40, heightPx: 20 } });
});
