import { ExternalLink } from "lucide-react";
import { Link, useLocation } from "react-router-dom";
import { useJobHistoryStore } from "../stores/jobHistoryStore";
import { useSavedLabelStore } from "../stores/savedLabelStore";
import { Logo } from "./Logo";
import { PrinterCard } from "./PrinterCard";
import { type BadgeSource, NAV_ENTRIES, SIDEBAR_SECTIONS, isLinkActive } from "./routes";
import { SITE_DOMAIN, SITE_URL } from "./site";

function useBadgeCounts(): Record<BadgeSource, number> {
  const savedLabels = useSavedLabelStore((s) => s.savedLabels.length);
  const history = useJobHistoryStore((s) => s.jobs.length);
  return { savedLabels, history };
}

export function Sidebar({ onOpenPrinterDialog }: { onOpenPrinterDialog: () => void }) {
  const { pathname } = useLocation();
  const counts = useBadgeCounts();

  return (
    <aside className="sidebar">
      <div className="sidebar-brand">
        <Logo size="sm" />
      </div>
      <nav className="sidebar-nav" aria-label="Main">
        {SIDEBAR_SECTIONS.map((section) => (
          <div key={section} className="sidebar-section">
            <div className="sidebar-section-title">{section}</div>
            {NAV_ENTRIES.filter((e) => e.section === section).map((entry) => {
              const active = isLinkActive(entry.path, pathname);
              const count = entry.badge ? counts[entry.badge] : 0;
              const Icon = entry.icon;
              return (
                <Link
                  key={entry.path}
                  to={entry.path}
                  className={`nav-link${active ? " nav-link-active" : ""}`}
                  aria-current={active ? "page" : undefined}
                >
                  <Icon size={17} />
                  <span className="nav-link-label">{entry.label}</span>
                  {count > 0 ? <span className="nav-badge">{count}</span> : null}
                </Link>
              );
            })}
          </div>
        ))}
      </nav>
      <div className="sidebar-footer">
        <PrinterCard onOpen={onOpenPrinterDialog} />
        <a className="site-link" href={SITE_URL} target="_blank" rel="noreferrer" title="Visit Tarvik Official Website">
          <span>{SITE_DOMAIN}</span>
          <ExternalLink size={13} />
        </a>
      </div>
    </aside>
  );
}
