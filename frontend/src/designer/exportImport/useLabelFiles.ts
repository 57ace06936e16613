import { type ChangeEvent, useRef } from "react";
import { messageBox } from "../../widgets/systemBoxes";
import { useDesignerStore } from "../designerStore";
import { openCopy } from "../openLabel";
import { downloadText } from "../../widgets/download";
import { PARSE_ERROR_TEXT, exportLabelName, importedToastText, labelFileName, labelFileText, readLabelFile } from "./labelFile";

export const EXPORTED_TOAST_TEXT = "Exported label JSON!";

export { importedToastText };

/**
 * Export and import of the label being designed. `saveName` is the save dialog's name field;
 * the page renders `inputProps` on a hidden file input that `chooseImport` opens.
 */
export function useLabelFiles(saveName: string, toast: (text: string) => void) {
  const inputRef = useRef<HTMLInputElement>(null);

  const exportLabel = () => {
    const { labelSize, elements } = useDesignerStore.getState();
    downloadText(labelFileName(labelSize), labelFileText(exportLabelName(saveName), labelSize, elements));
    toast(EXPORTED_TOAST_TEXT);
  };

  const chooseImport = () => inputRef.current?.click();

  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const file = input.files?.[0];
    if (!file) return;
    try {
      let text: string;
      try {
        text = await file.text();
      } catch {
        messageBox(PARSE_ERROR_TEXT);
        return;
      }
      const result = readLabelFile(text);
      if (!result.ok) {
        messageBox(result.message);
        return;
      }
      openCopy(result, useDesignerStore, { toast: importedToastText(result.name), alwaysToast: true });
    } finally {
      // The same file can be chosen again.
      input.value = "";
    }
  };

  return {
    exportLabel,
    chooseImport,
    inputProps: {
      ref: inputRef,
      type: "file" as const,
      accept: ".json",
      hidden: true,
      "data-testid": "label-import-input",
      onChange: (e: ChangeEvent<HTMLInputElement>) => void onChange(e),
    },
  };
}
