import { Ruler } from "lucide-react";
import { useState } from "react";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import { useDesignerStore } from "../designerStore";
import { readCustomSize, sizeLine } from "./customSize";
import "./sizeSection.css";

export function LabelSizeSection() {
  const labelSize = useDesignerStore((s) => s.labelSize);
  const orientation = useDesignerStore((s) => s.orientation);
  const setLabelSize = useDesignerStore((s) => s.setLabelSize);
  // Page state, showing the label's own size whenever the size changes (a label opened, a preset chosen).
  const [widthText, setWidthText] = useState(String(labelSize.width));
  const [heightText, setHeightText] = useState(String(labelSize.height));
  const [shown, setShown] = useState({ width: labelSize.width, height: labelSize.height });
  if (!Object.is(shown.width, labelSize.width) || !Object.is(shown.height, labelSize.height)) {
    setShown({ width: labelSize.width, height: labelSize.height });
    setWidthText(String(labelSize.width));
    setHeightText(String(labelSize.height));
  }

  const choosePreset = (name: string) => {
    const preset = LABEL_SIZE_PRESETS.find((p) => p.name === name);
    if (!preset) return;
    setLabelSize({ ...preset });
  };

  const applyCustom = () => {
    const size = readCustomSize(widthText, heightText);
    if (size) setLabelSize(size);
  };

  return (
    <section className="designer-section size-section" aria-labelledby="size-section-title">
      <h2 className="designer-section-title" id="size-section-title">
        <Ruler size={13} aria-hidden="true" />
        Label Size &amp; Feed
      </h2>
      <select
        className="size-select"
        aria-label="Label size"
        value={labelSize.name}
        onChange={(e) => choosePreset(e.target.value)}
      >
        {/* A size that is no preset's (turned, or from a template) matches no entry. */}
        {LABEL_SIZE_PRESETS.some((p) => p.name === labelSize.name) ? null : (
          <option value={labelSize.name} disabled hidden>
            {labelSize.name}
          </option>
        )}
        {LABEL_SIZE_PRESETS.map((p) => (
          <option key={p.name} value={p.name}>
            {p.name}
          </option>
        ))}
      </select>
      {labelSize.name === "Custom" ? (
        <div className="custom-size-fields">
          <label className="size-field">
            <span className="size-field-label">W (mm)</span>
            <input
              type="number"
              className="size-input"
              inputMode="decimal"
              value={widthText}
              onChange={(e) => setWidthText(e.target.value)}
              onBlur={applyCustom}
            />
          </label>
          <label className="size-field">
            <span className="size-field-label">H (mm)</span>
            <input
              type="number"
              className="size-input"
              inputMode="decimal"
              value={heightText}
              onChange={(e) => setHeightText(e.target.value)}
              onBlur={applyCustom}
            />
          </label>
        </div>
      ) : null}
      <p className="size-line">{sizeLine(labelSize, orientation)}</p>
    </section>
  );
}
