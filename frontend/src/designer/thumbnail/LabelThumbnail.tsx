import { memo } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import { fieldsOf, numberField } from "../elementFields";
import { LabelSketch, thumbnailSize } from "../sketch/LabelSketch";
import { useThumbnailDots } from "./useThumbnailDots";

interface Props {
  size: LabelSize;
  elements: readonly LabelElement[];
  maxW: number;
  maxH: number;
}

/**
 * A label on a library or template card: the dots it prints, drawn by the host, within
 * maxW x maxH px; the sketch where there is no host, and until the host has drawn them.
 * Memoised: the catalogue redraws on every keystroke of its search, its templates never change.
 */
export const LabelThumbnail = memo(function LabelThumbnail({ size, elements, maxW, maxH }: Props) {
  const png = useThumbnailDots(size, elements);
  if (!png) return <LabelSketch size={size} elements={elements} maxW={maxW} maxH={maxH} />;
  const page = fieldsOf(size);
  const px = thumbnailSize(numberField(page.width, 0), numberField(page.height, 0), maxW, maxH);
  return (
    <img
      className="label-thumbnail"
      src={`data:image/png;base64,${png}`}
      width={px.width}
      height={px.height}
      alt="Label preview"
      style={{ display: "block", background: "#fff", borderRadius: 2, boxShadow: "0 1px 3px rgb(15 23 42 / 14%)" }}
    />
  );
});
