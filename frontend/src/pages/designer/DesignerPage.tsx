export function DesignerPage() {
  // The designer has no heading; its ribbon toolbar comes with the designer itself.
  return <div className="page" aria-label="Label Designer" />;
}
