export function AddElementsPalette() {
  return <div className="add-elements-palette" />;
}
