import { Printer, RotateCcw } from "lucide-react";
import { deviceState, deviceStateWord } from "../../connection/deviceState";
import { clearCanvas } from "../draft/replaceDesign";
import { usePrinterStore } from "../../stores/printerStore";
import { Button } from "../../widgets/Button";
import { useDesignerStore } from "../designerStore";
import { CopiesField } from "../print/CopiesField";
import { SIDEBAR_COPIES_MAX } from "../print/copies";
import "./output.css";

export interface PrintOutputSectionProps {
  /** Opens the print dialog. */
  onPrint?: () => void;
  /** Opens the "Connect Thermal Printer" dialog. */
  onConnect?: () => void;
}

/** "Print Output": default copies, the printer line, print and clear. Pinned to the sidebar's bottom. */
export function PrintOutputSection({ onPrint, onConnect }: PrintOutputSectionProps) {
  const copies = useDesignerStore((s) => s.copies);
  const count = useDesignerStore((s) => s.elements.length);
  const device = usePrinterStore((s) => s.connectedDevice);
  const state = usePrinterStore((s) => (s.connectedDevice ? deviceState(s.connectedDevice, s.diagnostic, s.diagnosticFor) : "unchecked"));

  return (
    <section className="print-output" aria-label="Print Output">
      <h3 className="print-output-title">Print Output</h3>
      <label className="print-output-copies">
        <span>Default Copies</span>
        <CopiesField
          value={copies}
          max={SIDEBAR_COPIES_MAX}
          onChange={(n) => useDesignerStore.getState().setCopies(n)}
          className="print-output-copies-input"
        />
      </label>
      <div className="print-output-printer">
        {device ? (
          <span
            className={`print-output-device${state === "ready" ? " print-output-device-on" : ""}`}
            title={`${device.name} • ${deviceStateWord(state)}`}
          >
            ● {device.name}
          </span>
        ) : (
          <span className="print-output-device">● Offline</span>
        )}
        <button type="button" className="print-output-link" onClick={onConnect}>
          {device ? "Change" : "Connect"}
        </button>
      </div>
      <Button className="print-output-wide" icon={<Printer size={15} />} disabled={count === 0} onClick={onPrint}>
        Print Label ({count})
      </Button>
      <Button
        className="print-output-wide"
        variant="secondary"
        icon={<RotateCcw size={15} />}
        onClick={() => clearCanvas()}
      >
        Clear Canvas
      </Button>
    </section>
  );
}
