import type { ReactNode } from "react";

export function SettingRow({
  icon,
  label,
  description,
  children,
}: {
  icon: ReactNode;
  label: ReactNode;
  description: ReactNode;
  children?: ReactNode;
}) {
  return (
    <div className="setting-row">
      <span className="icon-tile setting-icon">{icon}</span>
      <div className="setting-text">
        <div className="setting-label">{label}</div>
        <div className="setting-description">{description}</div>
      </div>
      {children ? <div className="setting-control">{children}</div> : null}
    </div>
  );
}

export function SettingSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="setting-section" aria-label={title}>
      <h2 className="setting-section-title">{title}</h2>
      <div className="card setting-card">{children}</div>
    </section>
  );
}

export function Switch({ checked, label, onChange }: { checked: boolean; label: string; onChange: (on: boolean) => void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      className={`switch${checked ? " switch-on" : ""}`}
      onClick={() => onChange(!checked)}
    >
      <span className="switch-knob" />
    </button>
  );
}
