import type { ReactNode } from "react";
import "./widgets.css";

export type BadgeTone = "primary" | "success" | "warning" | "error" | "neutral";

export function Badge({ tone = "neutral", children }: { tone?: BadgeTone; children: ReactNode }) {
  return <span className={`badge badge-${tone}`}>{children}</span>;
}
