import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import "./widgets.css";

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  footer?: ReactNode;
  /** The owner's width cap in place of the usual 560 px (the print dialog needs room for two columns). */
  maxWidth?: number;
  children?: ReactNode;
}

/** The shared dialog frame: dimmed backdrop, focus kept inside, page scroll locked. */
export function Modal({ open, onClose, title, description, footer, maxWidth, children }: ModalProps) {
  const style = { "--modal-max-width": `${maxWidth ?? 560}px` } as CSSProperties;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => (next ? undefined : onClose())}>
      <Dialog.Portal>
        <Dialog.Overlay className="modal-overlay" />
        <Dialog.Content
          className="modal"
          style={style}
          // Without a description Radix wants the attribute explicitly unset.
          {...(description ? {} : { "aria-describedby": undefined })}
        >
          <header className="modal-header">
            <div className="modal-heading">
              <Dialog.Title className="modal-title">{title}</Dialog.Title>
              {description ? <Dialog.Description className="modal-description">{description}</Dialog.Description> : null}
            </div>
            <Dialog.Close className="modal-close" aria-label="Close">
              <X size={18} />
            </Dialog.Close>
          </header>
          <div className="modal-body">{children}</div>
          {footer ? <footer className="modal-footer">{footer}</footer> : null}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
