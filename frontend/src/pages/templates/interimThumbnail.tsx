// Stands in for the library thumbnail until the real one is in place: the page only.
import type { LabelElement, LabelSize } from "../../labels/types";
import { roundHalfUp } from "../../designer/units";

export function LibraryThumbnail({ size, maxW, maxH }: { size: LabelSize; elements: LabelElement[]; maxW: number; maxH: number }) {
  const a = Math.min(maxW / size.width, maxH / size.height);
  return (
    <div
      style={{
        width: Math.max(20, roundHalfUp(size.width * a)),
        height: Math.max(20, roundHalfUp(size.height * a)),
        background: "#fff",
        borderRadius: 2,
        boxShadow: "0 1px 3px rgb(15 23 42 / 15%)",
      }}
    />
  );
}
