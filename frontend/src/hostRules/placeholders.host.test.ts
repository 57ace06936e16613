// The print dialog shows a label with its fields filled in, and says what stops a run,
// before the host is asked to print; the host fills the fields itself when it prints.
// For the same labels, rows and values, what the page shows must be what the host's job
// carries (`print_document`, `print_batch` to a loopback printer), and what the page says
// stops a run must be what the host refuses it with.
import { describe, expect, it } from "vitest";
import type { LabelElement } from "../labels/types";
import { hostBuilt, jobCommands, printedJob, textLines } from "../test/host";
import { newDataRun, labelCount, runProblems } from "../designer/print/data/dataRun";
import { type SerialNumbering, fillRow, labelsOfRow, missingValues, promptNames, withFieldsShown } from "./placeholders";

const text = (i: number, content: string): LabelElement => ({
  id: `t${String(i)}`,
  type: "text",
  x: 1,
  y: 1 + i * 4,
  content,
  fontSize: "1",
  bold: false,
  width: 90,
  height: 3,
});

const labelOf = (elements: LabelElement[]) => ({ size: { name: "t", width: 100, height: 150 }, elements });

/** The texts of the elements as they print: an empty one prints no line. */
const contentsOf = (elements: LabelElement[]) => elements.flatMap((e) => ("content" in e && e.content !== "" ? [e.content] : []));

/** Each label of a job: the texts its TEXT lines print, in order. */
function labelsOf(job: string): string[][] {
  const labels: string[][] = [];
  let current: string[] = [];
  for (const command of jobCommands(job)) {
    if (command === "CLS") current = [];
    if (command.startsWith("TEXT ")) current.push(...textLines(`${command}\r\n`).map((t) => t.text));
    if (command.startsWith("PRINT ")) labels.push(current);
  }
  return labels;
}

/** Every second the host may have read its clock in, while `call` ran. */
async function during<T>(call: () => Promise<T>): Promise<{ answer: T; seconds: Date[] }> {
  const from = Math.floor(Date.now() / 1000);
  const answer = await call();
  const to = Math.floor(Date.now() / 1000);
  const seconds: Date[] = [];
  for (let s = from; s <= to; s++) seconds.push(new Date(s * 1000));
  return { answer, seconds };
}

// Columns (names with spaces around them), the serial number, brace escapes, an opening
// "{{" never closed, prompts, and the clock in every token and offset; a column named
// "date" wins over the clock.
const CONTENTS = [
  "{{ Name }} / {{Item #}} / {{Name}}{{Name}}",
  "BOX-{{#}} {{ # }}",
  "{{{{literal}}}} }}}}{{Name}} {a} }} {",
  "open {{ Name",
  "{{?Lot}} {{? Batch }}",
  "{{date}} {{time}}",
  "{{date:DD.MM.YYYY}} {{date:D/M/YY}} {{date:MMM D, YYYY}} {{date:YYYYMMDD}}",
  "{{date+3d}} {{date-19d:D.M.}} {{date+2w}} {{date-1m}} {{date+13m:YYYY-MM}} {{date+1y}} {{date-4y}}",
  "{{time:HH:mm:ss}} {{time:H}} {{date:HHmm}}",
  "{{date}}",
];

// Names that are no clock field: columns, which a single label leaves as typed.
const NOT_THE_CLOCK = "{{dates}} {{date+3}} {{time+1d}} {{Date}}";

describe.skipIf(!hostBuilt)("fields are filled as the host fills them", () => {
  const values = { Lot: "L-42", Batch: "B 7" };

  it("a single label: the clock and the values given, the rest as typed", async () => {
    const elements = [...CONTENTS, NOT_THE_CLOCK].map((c, i) => text(i, c));
    const { answer, seconds } = await during(() => printedJob("print_document", { document: labelOf(elements), values }));
    if (!answer.ok) throw new Error(answer.error);
    const printed = labelsOf(answer.value);
    const shown = seconds.map((now) => [contentsOf(withFieldsShown(elements, now, values))]);
    expect(shown).toContainEqual(printed);
  });

  it("a run of rows: each row's values and serial number, a column before the clock", async () => {
    const elements = CONTENTS.map((c, i) => text(i, c));
    const rows = [
      { " Name ": "Tea", "Item #": "A1", date: "from the data" },
      { " Name ": "Coffee \"dark\"", "Item #": "B2", date: "" },
      { " Name ": "{{Name}}", "Item #": "{{#}}", date: "3" },
    ];
    const serials: SerialNumbering[] = [
      { start: 1, step: 1, width: 0 },
      { start: -3, step: 2, width: 4 },
      { start: 98, step: 1, width: 3 },
    ];
    for (const serial of serials) {
      const { answer, seconds } = await during(() =>
        printedJob("print_batch", { document: labelOf(elements), rows, serial, values }),
      );
      if (!answer.ok) throw new Error(answer.error);
      const shown = seconds.map((now) =>
        rows.map((row, i) => contentsOf(withFieldsShown(fillRow(elements, row, serial, i), now, values))),
      );
      expect(shown).toContainEqual(labelsOf(answer.value));
    }
  });

  it("the copies of each row from its quantity cell", async () => {
    const rows = ["2", "", "0", " 3 ", "1"].map((q, i) => ({ Name: `n${String(i)}`, Copies: q }));
    const run = { ...newDataRun("data.csv", { columns: ["Name", "Copies"], rows }), quantityColumn: "Copies" };
    const answer = await printedJob("print_batch", { document: labelOf([text(0, "{{Name}}")]), rows, quantityColumn: "Copies" });
    if (!answer.ok) throw new Error(answer.error);
    const copies = jobCommands(answer.value)
      .filter((c) => c.startsWith("PRINT "))
      .reduce((sum, c) => sum + Number(c.split(",")[1]), 0);
    expect(labelCount(run, 1)).toBe(copies);
    expect(copies).toBe(8);
  });

  // What a stopped run resumes from: the labels each row printed.
  async function labelsPerRow(quantityColumn: string | null, copies: number) {
    const rows = ["2", "", "0", " 3 ", "1"].map((q, i) => ({ Name: `n${String(i)}`, Copies: q }));
    const answer = await printedJob("print_batch", { document: labelOf([text(0, "{{Name}}")]), rows, quantityColumn, options: { copies } });
    if (!answer.ok) throw new Error(answer.error);
    const host = jobCommands(answer.value)
      .filter((c) => c.startsWith("PRINT "))
      .map((c) => Number(c.split(",")[1]));
    return { host, ours: rows.map((row) => labelsOfRow(row, quantityColumn, copies)) };
  }

  it.each<[string | null, number]>([
    [null, 1],
    [null, 3],
    ["Copies", 1],
  ])("the labels each row prints, quantity column %j, %i copies", async (quantityColumn, copies) => {
    const { host, ours } = await labelsPerRow(quantityColumn, copies);
    expect(ours).toEqual(host);
  });

  // Known to part: with a quantity column, the host prints one label of a blank or 0 cell, the copy counts the copies.
  it.fails("the labels of a blank quantity with 3 copies, until the copy follows the host", async () => {
    const { host, ours } = await labelsPerRow("Copies", 3);
    expect(ours).toEqual(host);
  });
});

// The host's words after "Nothing was printed.", which it starts every refusal of a run with.
const refusal = (answer: { ok: boolean; error?: string }) => (answer.ok ? null : (answer.error ?? "").replace(/^Nothing was printed\. /, ""));

describe.skipIf(!hostBuilt)("what stops a print is what the host refuses it with", () => {
  it.each<[string, string[], string]>([
    ["prompts without a value", ["{{?Lot}} {{? Batch }} {{?Lot}}", "{{?Count}}"], ""],
    ["a prompt given an empty value", ["{{?Lot}} {{?Batch}}"], "Lot"],
  ])("%s", async (_name, contents, given) => {
    const elements = contents.map((c, i) => text(i, c));
    const values = { [given || "Unused"]: "", Batch: "7" };
    const ours = missingValues(promptNames(elements), values);
    const answer = await printedJob("print_document", { document: labelOf(elements), values });
    expect(ours).not.toBeNull();
    expect(refusal(answer)).toBe(ours);
  });

  const runCases: [string, string[], string[], Record<string, string>[], string | null][] = [
    ["columns the data lacks", ["{{Name}} {{SKU}}", "{{ Price }} {{SKU}}"], [" Name ", "Other"], [{ " Name ": "a", Other: "b" }], null],
    ["a quantity that is no whole number", ["{{Name}}"], ["Name", "Q"], [{ Name: "a", Q: "2" }, { Name: "b", Q: "1.5" }], "Q"],
    ["a negative quantity", ["{{Name}}"], ["Name", "Q"], [{ Name: "a", Q: "-1" }], "Q"],
    ["no rows", ["{{Name}}"], ["Name"], [], null],
  ];

  async function judged([, contents, columns, rows, quantityColumn]: (typeof runCases)[number]) {
    const elements = contents.map((c, i) => text(i, c));
    const ours = runProblems({ ...newDataRun("data.csv", { columns, rows }), quantityColumn }, elements);
    const answer = await printedJob("print_batch", { document: labelOf(elements), rows, quantityColumn });
    return { ours, host: refusal(answer) };
  }

  it.each(runCases)("%s", async (...c) => {
    const { ours, host } = await judged(c);
    expect(ours).toHaveLength(1);
    expect(host).toBe(ours[0]);
  });

  // Known to part: the page calls a quantity beyond 32 bits no whole number, the host too large.
  it.fails("a quantity beyond 32 bits, until the copy follows the host", async () => {
    const { ours, host } = await judged(["", ["{{Name}}"], ["Name", "Q"], [{ Name: "a", Q: "4294967296" }], "Q"]);
    expect(host).toBe(ours[0]);
  });
});
