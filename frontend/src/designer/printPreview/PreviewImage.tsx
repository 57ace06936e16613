import { type CSSProperties, useMemo } from "react";
import { numberField } from "../elementFields";
import { useImagePreview } from "../image/useImagePreview";

const px = (v: number) => Math.max(0, v);

/** An image element in the print preview: its printed dots, or a crossed box when it will be left out. */
export function PreviewImage({ f, at, S }: { f: Record<string, unknown>; at: CSSProperties; S: number }) {
  const result = useImagePreview(f);
  const url = useMemo(() => (result?.ok ? result.image.toDataURL("image/png") : null), [result]);
  const rotation = numberField(f.rotation, 0);
  const style: CSSProperties = {
    ...at,
    width: px(numberField(f.width, 10) * S),
    height: px(numberField(f.height, 10) * S),
    transformOrigin: "0 0",
    ...(rotation === 90 || rotation === 180 || rotation === 270 ? { transform: `rotate(${rotation}deg)` } : {}),
  };
  if (result && !result.ok) {
    return <div className="pp-el pp-image pp-image-unreadable" data-kind="image" style={style} title={result.message} />;
  }
  return (
    <div className="pp-el pp-image" data-kind="image" style={style}>
      {url ? <img src={url} alt="" /> : null}
    </div>
  );
}
