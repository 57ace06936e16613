import {
  AlignCenterHorizontal,
  AlignCenterVertical,
  AlignEndHorizontal,
  AlignEndVertical,
  AlignStartHorizontal,
  AlignStartVertical,
  AlignHorizontalSpaceAround,
  AlignVerticalSpaceAround,
  Copy,
  Expand,
  FileDown,
  FileUp,
  Grid3x3,
  Magnet,
  Printer,
  RectangleHorizontal,
  RectangleVertical,
  Redo2,
  Save,
  Scan,
  Trash2,
  Undo2,
  ZoomIn,
  ZoomOut,
} from "lucide-react";
import type { ReactNode } from "react";
import { type AlignMode, selectedIdsOf, useDesignerStore } from "../designerStore";
import { fitToWindow } from "../zoom/fitToWindow";
import { canZoomIn, canZoomOut, zoomPercent, zoomedIn, zoomedOut } from "./zoomSteps";
import "./ribbon.css";

export interface DesignerRibbonProps {
  onSave: () => void;
  onExport: () => void;
  onImport: () => void;
  onPrintPreview: () => void;
}

const ICON = 16;

interface RibbonButtonProps {
  tooltip?: string;
  label?: string;
  icon?: ReactNode;
  text?: ReactNode;
  disabled?: boolean;
  active?: boolean;
  primary?: boolean;
  onClick: () => void;
}

function RibbonButton({ tooltip, label, icon, text, disabled, active, primary, onClick }: RibbonButtonProps) {
  const classes = [
    "ribbon-btn",
    text ? "ribbon-btn-text" : "ribbon-btn-icon",
    active ? "ribbon-btn-on" : "",
    primary ? "ribbon-btn-primary" : "",
  ]
    .filter(Boolean)
    .join(" ");
  return (
    <button
      type="button"
      className={classes}
      title={tooltip}
      aria-label={label ?? (text ? undefined : tooltip)}
      aria-pressed={active === undefined ? undefined : active}
      disabled={disabled}
      onClick={onClick}
    >
      {icon}
      {text ? <span>{text}</span> : null}
    </button>
  );
}

const ALIGN_BUTTONS: { mode: AlignMode; tooltip: string; icon: ReactNode }[] = [
  { mode: "left", tooltip: "Align Left", icon: <AlignStartVertical size={ICON} /> },
  { mode: "center-h", tooltip: "Center Horizontally", icon: <AlignCenterVertical size={ICON} /> },
  { mode: "right", tooltip: "Align Right", icon: <AlignEndVertical size={ICON} /> },
  { mode: "top", tooltip: "Align Top", icon: <AlignStartHorizontal size={ICON} /> },
  { mode: "center-v", tooltip: "Center Vertically", icon: <AlignCenterHorizontal size={ICON} /> },
  { mode: "bottom", tooltip: "Align Bottom", icon: <AlignEndHorizontal size={ICON} /> },
];

export function DesignerRibbon({ onSave, onExport, onImport, onPrintPreview }: DesignerRibbonProps) {
  const canUndo = useDesignerStore((s) => s.canUndo);
  const canRedo = useDesignerStore((s) => s.canRedo);
  const selectedCount = useDesignerStore((s) => selectedIdsOf(s).length);
  const orientation = useDesignerStore((s) => s.orientation);
  const showGrid = useDesignerStore((s) => s.showGrid);
  const snapToGrid = useDesignerStore((s) => s.snapToGrid);
  const zoom = useDesignerStore((s) => s.zoom);
  const store = useDesignerStore.getState;
  const hasSelection = selectedCount > 0;

  return (
    <div className="designer-ribbon" role="toolbar" aria-label="Designer toolbar">
      <div className="ribbon-group">
        <RibbonButton tooltip="Undo (Ctrl+Z)" label="Undo" icon={<Undo2 size={ICON} />} disabled={!canUndo} onClick={() => store().undo()} />
        <RibbonButton tooltip="Redo (Ctrl+Y)" label="Redo" icon={<Redo2 size={ICON} />} disabled={!canRedo} onClick={() => store().redo()} />
      </div>
      <div className="ribbon-divider" />
      <div className="ribbon-group">
        {ALIGN_BUTTONS.map((b) => (
          <RibbonButton
            key={b.mode}
            tooltip={b.tooltip}
            icon={b.icon}
            disabled={!hasSelection}
            onClick={() => store().alignSelection(b.mode)}
          />
        ))}
        <RibbonButton
          tooltip="Distribute Horizontally"
          icon={<AlignHorizontalSpaceAround size={ICON} />}
          disabled={selectedCount < 3}
          onClick={() => store().distributeSelection("horizontal")}
        />
        <RibbonButton
          tooltip="Distribute Vertically"
          icon={<AlignVerticalSpaceAround size={ICON} />}
          disabled={selectedCount < 3}
          onClick={() => store().distributeSelection("vertical")}
        />
      </div>
      <div className="ribbon-divider" />
      <div className="ribbon-group">
        <RibbonButton
          tooltip="Toggle Portrait / Landscape orientation"
          icon={orientation === "portrait" ? <RectangleVertical size={ICON} /> : <RectangleHorizontal size={ICON} />}
          text={orientation}
          onClick={() => store().toggleOrientation()}
        />
        <RibbonButton
          tooltip="Toggle Millimeter Drafting Grid"
          icon={<Grid3x3 size={ICON} />}
          text="Grid"
          active={showGrid}
          onClick={() => store().toggleGrid()}
        />
        <RibbonButton
          tooltip="Toggle Snap to Grid (2mm)"
          icon={<Magnet size={ICON} />}
          text="Snap"
          active={snapToGrid}
          onClick={() => store().toggleSnap()}
        />
      </div>
      <div className="ribbon-divider" />
      <div className="ribbon-group">
        <RibbonButton
          tooltip="Duplicate (Ctrl+D)"
          icon={<Copy size={ICON} />}
          text="Duplicate"
          disabled={!hasSelection}
          onClick={() => store().duplicateSelection()}
        />
        <RibbonButton
          tooltip="Delete (Delete)"
          label="Delete"
          icon={<Trash2 size={ICON} />}
          disabled={!hasSelection}
          onClick={() => store().removeSelection()}
        />
      </div>
      <div className="ribbon-divider" />
      <div className="ribbon-group ribbon-group-end">
        <RibbonButton
          tooltip="Zoom Out"
          icon={<ZoomOut size={ICON} />}
          disabled={!canZoomOut(zoom)}
          onClick={() => store().setZoom(zoomedOut(store().zoom))}
        />
        <span className="ribbon-zoom" aria-label="Zoom" aria-live="polite">
          {zoomPercent(zoom)}
        </span>
        <RibbonButton
          tooltip="Zoom In"
          icon={<ZoomIn size={ICON} />}
          disabled={!canZoomIn(zoom)}
          onClick={() => store().setZoom(zoomedIn(store().zoom))}
        />
        <RibbonButton tooltip="Reset to 100%" icon={<Scan size={ICON} />} onClick={() => store().setZoom(1)} />
        <RibbonButton tooltip="Fit to window (Ctrl+0)" label="Fit to window" icon={<Expand size={ICON} />} onClick={() => fitToWindow()} />
        <RibbonButton tooltip="Save this label design to your library (Ctrl+S)" icon={<Save size={ICON} />} text="Save" onClick={onSave} />
        <RibbonButton tooltip="Export label as JSON file" icon={<FileDown size={ICON} />} onClick={onExport} />
        <RibbonButton
          tooltip="Import label from JSON file (Ctrl+O)"
          label="Import label from JSON file"
          icon={<FileUp size={ICON} />}
          onClick={onImport}
        />
        <RibbonButton tooltip="Print Preview (Ctrl+P)" icon={<Printer size={ICON} />} text="Print Preview" primary onClick={onPrintPreview} />
      </div>
    </div>
  );
}
