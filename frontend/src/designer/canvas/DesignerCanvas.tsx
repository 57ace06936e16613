export function DesignerCanvas() {
  return <div className="designer-workspace" />;
}
