// Offers a text as a file download. In the studio window the host asks where to save it;
// in a browser it goes the browser's usual way.

const REVOKE_AFTER_MS = 60_000;

export function downloadText(fileName: string, text: string, type = "application/json"): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  // The save may still be reading the data when click() returns.
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
}
