import { PageHeading } from "../../shell/PageHeading";
import { greetingFor } from "./greeting";

export function DashboardPage() {
  return (
    <div className="page">
      <PageHeading title={greetingFor(new Date().getHours())} />
    </div>
  );
}
