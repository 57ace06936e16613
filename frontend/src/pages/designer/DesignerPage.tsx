import { DesignerCanvas } from "../../designer/canvas/DesignerCanvas";
import { Inspector } from "../../designer/inspector/Inspector";
import { useDesignerStore } from "../../designer/designerStore";
import { useDesignerKeys } from "../../designer/keyboard/useDesignerKeys";
import { PrintOutputSection } from "../../designer/output/PrintOutputSection";
import { useDesignerOutput } from "../../designer/output/useDesignerOutput";
import { AddElementsPalette } from "../../designer/palette/AddElementsPalette";
import { DesignerRibbon } from "../../designer/ribbon/DesignerRibbon";
import { LabelSizeSection } from "../../designer/sizeSection/LabelSizeSection";
import "./designer.css";

export function DesignerPage() {
  const output = useDesignerOutput();
  useDesignerKeys(useDesignerStore, output.shortcuts);
  // The designer has no heading; its ribbon toolbar takes that place.
  return (
    <div className="designer-page" aria-label="Label Designer">
      <aside className="designer-sidebar" aria-label="Designer tools">
        <div className="designer-sidebar-scroll">
          <LabelSizeSection />
          <AddElementsPalette />
        </div>
        <div className="designer-sidebar-bottom">
          <PrintOutputSection {...output.outputProps} />
        </div>
      </aside>
      <section className="designer-center">
        <DesignerRibbon {...output.ribbonProps} />
        <DesignerCanvas />
      </section>
      <div className="designer-inspector-column">
        <div className="designer-inspector-panel">
          <Inspector />
        </div>
      </div>
      {output.dialogs}
    </div>
  );
}
