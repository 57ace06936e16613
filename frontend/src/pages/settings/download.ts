/** Offers text as a file through an ordinary download link; the desktop window saves it like a browser does. */
export function downloadText(fileName: string, text: string, mediaType = "application/json"): void {
  const url = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  link.click();
  link.remove();
  // The download has taken its copy by the time the click's task ends.
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}
