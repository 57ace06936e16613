import { PlusSquare } from "lucide-react";
import { useRef } from "react";
import { messageBox } from "../../widgets/systemBoxes";
import { useDesignerStore } from "../designerStore";
import { PICTURE_ACCEPT, placedImage, readPictureFile } from "../image/pictureFile";
import "../inspector/inspector.css";
import { KIND_ICONS } from "../kindIcons";
import { PALETTE_ENTRIES, startingElement } from "./startingElements";

/** Adds the picture in a chosen file as a new image element, or says why it cannot. */
export async function addPictureFile(file: File, store = useDesignerStore, tell: (text: string) => void = messageBox): Promise<void> {
  const read = await readPictureFile(file);
  if (!read.ok) {
    tell(read.message);
    return;
  }
  store.getState().addElement(placedImage(read.data, read.width, read.height, store.getState().labelSize));
}

export function AddElementsPalette() {
  const addElement = useDesignerStore((s) => s.addElement);
  const pictureInput = useRef<HTMLInputElement>(null);

  const add = (kind: (typeof PALETTE_ENTRIES)[number]["kind"]) => {
    if (kind === "image") {
      pictureInput.current?.click();
      return;
    }
    // The size is read at the click, so a just-changed page is honoured.
    addElement(startingElement(kind, useDesignerStore.getState().labelSize));
  };

  return (
    <section className="designer-section add-elements" aria-labelledby="add-elements-title">
      <h2 className="designer-section-title" id="add-elements-title">
        <PlusSquare size={13} aria-hidden="true" />
        Add Elements
      </h2>
      <div className="palette-grid">
        {PALETTE_ENTRIES.map(({ kind, text, tooltip }) => {
          const Icon = KIND_ICONS[kind];
          return (
            <button key={kind} type="button" className="palette-button" title={tooltip} onClick={() => add(kind)}>
              <Icon size={18} aria-hidden="true" />
              <span>{text}</span>
            </button>
          );
        })}
      </div>
      <input
        ref={pictureInput}
        type="file"
        accept={PICTURE_ACCEPT}
        hidden
        data-testid="picture-file-input"
        onChange={(e) => {
          const input = e.currentTarget;
          const file = input.files?.[0];
          // Cleared so that choosing the same file again adds it again.
          input.value = "";
          if (file) void addPictureFile(file);
        }}
      />
    </section>
  );
}
