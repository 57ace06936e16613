export function Inspector() {
  return <div className="inspector" />;
}
