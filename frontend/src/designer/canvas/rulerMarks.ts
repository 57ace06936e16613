/** Where the ruler numbers stand along a ruler: every 10 mm up to and including the length, in px from its start. */
export function rulerMarks(lengthMm: number, p: number): { label: string; at: number }[] {
  const marks: { label: string; at: number }[] = [];
  for (let n = 0; n <= lengthMm; n += 10) marks.push({ label: String(n), at: n * p + 2 });
  return marks;
}
