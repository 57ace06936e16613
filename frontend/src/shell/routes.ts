import { Clock, FolderOpen, LayoutDashboard, PenTool, Printer, Settings, type LucideIcon } from "lucide-react";

export type SidebarSection = "STUDIO" | "OPERATIONS" | "SYSTEM";
export type BadgeSource = "savedLabels" | "history";

export interface NavEntry {
  path: string;
  label: string;
  section: SidebarSection;
  icon: LucideIcon;
  badge?: BadgeSource;
}

export const NAV_ENTRIES: readonly NavEntry[] = [
  { path: "/", label: "Dashboard", section: "STUDIO", icon: LayoutDashboard },
  { path: "/designer", label: "Label Designer", section: "STUDIO", icon: PenTool },
  { path: "/templates", label: "Templates & Library", section: "STUDIO", icon: FolderOpen, badge: "savedLabels" },
  { path: "/history", label: "Print History", section: "OPERATIONS", icon: Clock, badge: "history" },
  { path: "/printers", label: "Printers & Hardware", section: "OPERATIONS", icon: Printer },
  { path: "/settings", label: "Settings", section: "SYSTEM", icon: Settings },
];

export const SIDEBAR_SECTIONS: readonly SidebarSection[] = ["STUDIO", "OPERATIONS", "SYSTEM"];

/** A link is active on its own path and on any path that continues it after a "/". */
export function isLinkActive(linkPath: string, currentPath: string): boolean {
  if (currentPath === linkPath) return true;
  const prefix = linkPath.endsWith("/") ? linkPath : `${linkPath}/`;
  return linkPath !== "/" && currentPath.startsWith(prefix);
}
