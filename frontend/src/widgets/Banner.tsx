import { AlertCircle, CheckCircle2, Info } from "lucide-react";
import "./widgets.css";

/** A message strip with a "✕"; a "notice" is a page's own message, drawn in the primary colour. */
export function Banner({
  kind,
  text,
  onClose,
}: {
  kind: "error" | "success" | "notice";
  text: string;
  onClose: () => void;
}) {
  const Icon = kind === "error" ? AlertCircle : kind === "success" ? CheckCircle2 : Info;
  return (
    <div className={`banner banner-${kind}`} role={kind === "error" ? "alert" : "status"}>
      <Icon size={18} className="banner-icon" />
      <span className="banner-text">{text}</span>
      <button type="button" className="banner-close" onClick={onClose} aria-label="Dismiss">
        ✕
      </button>
    </div>
  );
}
