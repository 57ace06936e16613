import { describe, expect, it } from "vitest";
import type { LabelElement } from "../../../labels/types";
import { batchOf, chosenRows, labelCount, newDataRun, runProblems } from "./dataRun";

const data = {
  columns: ["Name", "Qty"],
  rows: [
    { Name: "a", Qty: "2" },
    { Name: "b", Qty: "" },
    { Name: "c", Qty: "x" },
    { Name: "d", Qty: "0" },
  ],
};
const label: LabelElement[] = [
  { id: "t", type: "text", x: 0, y: 0, content: "{{Name}} {{Price}} {{#}}", fontSize: "2", bold: false, width: 10, height: 4 },
];

describe("a run of labels from the loaded rows", () => {
  it.each([
    ["all rows", null, ["a", "b", "c", "d"]],
    ["a range", { from: 2, to: 3 }, ["b", "c"]],
    ["a range past the end, clamped", { from: 3, to: 99 }, ["c", "d"]],
    ["a reversed range, one row", { from: 2, to: 1 }, ["b"]],
  ])("%s", (_name, range, names) => {
    expect(chosenRows({ ...newDataRun("f.csv", data), range }).map((r) => r.Name)).toEqual(names);
  });

  it("counts labels from the copies, or from the quantities when a column gives them", () => {
    const run = { ...newDataRun("f.csv", data), range: { from: 1, to: 2 } };
    expect(labelCount(run, 3)).toBe(6);
    expect(labelCount({ ...run, quantityColumn: "Qty" }, 3)).toBe(3);
  });

  it("names an unmatched placeholder and the first bad quantity by its row in the file", () => {
    const run = { ...newDataRun("f.csv", data), quantityColumn: "Qty", range: { from: 2, to: 4 } };
    expect(runProblems(run, label)).toEqual([
      "No column provides {{Price}}.",
      'Row 3: the quantity "x" is not a whole number.',
    ]);
    expect(runProblems({ ...run, range: { from: 1, to: 2 } }, label.map((e) => ({ ...e, content: "{{Name}}" })))).toEqual([]);
  });

  it("sends the chosen rows with the serial and the quantity column", () => {
    const run = { ...newDataRun("f.csv", data), serial: { start: 5, step: 2, width: 3 }, range: { from: 4, to: 4 } };
    expect(batchOf(run)).toEqual({ rows: [{ Name: "d", Qty: "0" }], serial: { start: 5, step: 2, width: 3 }, quantityColumn: null });
  });
});
