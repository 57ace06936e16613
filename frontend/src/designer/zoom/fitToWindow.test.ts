import { expect, test } from "vitest";
import { fitZoom } from "./fitToWindow";

const around = { across: 80, down: 130 };

test.each([
  // label mm, area px, zoom: the narrower side decides, within 25 % .. 800 %
  [58, 40, 880, 770, 3.44],
  [100, 150, 880, 770, 1.06],
  [10, 5, 2000, 2000, 8],
  [1000, 1000, 880, 770, 0.25],
  [0, 40, 880, 770, 1],
])("a %s × %s mm label in %s × %s px fits at %s", (w, h, areaW, areaH, zoom) => {
  expect(fitZoom(w, h, areaW, areaH, around)).toBe(zoom);
});
