// A captured TSPL job read line by line; a BITMAP line's data is taken by its
// byte count, whatever bytes (CR, LF) it holds.

// Each line: `text` (a BITMAP line's header alone), `bitmap` (the header's
// match, or null), `data` (a BITMAP's data bytes) and `bytes` (the whole line).
export function jobLines(job) {
  const lines = [];
  let at = 0;
  while (at < job.length) {
    const head = job.subarray(at, Math.min(job.length, at + 96)).toString("latin1");
    const bitmap = /^BITMAP (\d+),(\d+),(\d+),(\d+),(\d+),/.exec(head);
    let from = at;
    if (bitmap) from = at + bitmap[0].length + Number(bitmap[3]) * Number(bitmap[4]);
    let end = job.indexOf("\r\n", from, "latin1");
    if (end < 0) end = job.length;
    const bytes = job.subarray(at, end);
    const data = bitmap ? job.subarray(at + bitmap[0].length, from) : null;
    lines.push({ bitmap, data, bytes, text: bitmap ? bitmap[0] : bytes.toString("latin1") });
    at = end + 2;
  }
  return lines;
}
