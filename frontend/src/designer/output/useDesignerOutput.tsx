import { useEffect, useState } from "react";
import { useLocation } from "react-router-dom";
import { PrinterConnectionDialog } from "../../connection/PrinterConnectionDialog";
import { useDesignerStore } from "../designerStore";
import { useLabelFiles } from "../exportImport/useLabelFiles";
import { PrintLabelDialog } from "../print/PrintLabelDialog";
import { SaveLabelDialog } from "../save/SaveLabelDialog";
import { type SaveFields, freshSaveFields, savedToastText } from "../save/saveRules";
import { DesignerToast, useDesignerToast } from "../toast/DesignerToast";
import { ReplacedToast } from "../draft/ReplacedToast";

const NO_SAVE_YET: SaveFields = { name: "", category: "retail", description: "" };

/**
 * The designer page's ways out: print, save, export and import, with their dialogs, the
 * page's own printer dialog and the toast. All of it is page state, dropped when the page is left.
 */
export function useDesignerOutput() {
  const [printOpen, setPrintOpen] = useState(false);
  const [saveOpen, setSaveOpen] = useState(false);
  const [connectionOpen, setConnectionOpen] = useState(false);
  const [saveFields, setSaveFields] = useState<SaveFields>(NO_SAVE_YET);
  const [toastText, showToast] = useDesignerToast();
  const files = useLabelFiles(saveFields.name, showToast);
  // A label file opened from outside arrives with its toast.
  const location = useLocation();
  const arrivedToast = (location.state as { toast?: unknown } | null)?.toast;
  useEffect(() => {
    if (typeof arrivedToast === "string") showToast(arrivedToast);
  }, [location.key, arrivedToast]); // eslint-disable-line react-hooks/exhaustive-deps

  const openPrint = () => setPrintOpen(true);
  const openConnection = () => setConnectionOpen(true);
  const openSave = () => {
    setSaveFields(freshSaveFields(useDesignerStore.getState().labelSize));
    setSaveOpen(true);
  };

  return {
    ribbonProps: {
      onSave: openSave,
      onExport: files.exportLabel,
      onImport: files.chooseImport,
      onPrintPreview: openPrint,
    },
    outputProps: { onPrint: openPrint, onConnect: openConnection },
    shortcuts: { onSave: openSave, onPrint: openPrint, onImport: files.chooseImport },
    dialogs: (
      <>
        <PrintLabelDialog open={printOpen} onClose={() => setPrintOpen(false)} onNeedPrinter={openConnection} />
        <SaveLabelDialog
          open={saveOpen}
          onClose={() => setSaveOpen(false)}
          fields={saveFields}
          onFieldsChange={setSaveFields}
          onSaved={(name) => showToast(savedToastText(name))}
        />
        <PrinterConnectionDialog open={connectionOpen} onClose={() => setConnectionOpen(false)} />
        <input {...files.inputProps} />
        <DesignerToast text={toastText} />
        <ReplacedToast />
      </>
    ),
  };
}
