import { Info } from "lucide-react";
import "./widgets.css";

/** The primary-coloured strip of a page notice. */
export function PageNotice({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div className="page-notice" role="status">
      <Info size={16} />
      <span>{text}</span>
    </div>
  );
}
