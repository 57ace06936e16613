import { PageHeading } from "../../shell/PageHeading";

export function SettingsPage() {
  return (
    <div className="page">
      <PageHeading title="Settings" />
    </div>
  );
}
