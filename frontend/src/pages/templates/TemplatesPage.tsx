import { PageHeading } from "../../shell/PageHeading";

export function TemplatesPage() {
  return (
    <div className="page">
      <PageHeading title="Template & Label Library" />
    </div>
  );
}
