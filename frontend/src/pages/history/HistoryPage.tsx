import { PageHeading } from "../../shell/PageHeading";

export function HistoryPage() {
  return (
    <div className="page">
      <PageHeading title="Print History & Queue" />
    </div>
  );
}
