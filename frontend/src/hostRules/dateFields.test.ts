import { describe, expect, it } from "vitest";
import { dateFieldText, parseDateField } from "./dateFields";
import { promptNames, showFields, unfilledFields } from "./placeholders";
import type { LabelElement } from "../labels/types";

// Local time, as the host reads it.
const at = (y: number, m: number, d: number, h = 14, min = 5, s = 9) => new Date(y, m - 1, d, h, min, s);

describe("date and time fields (the host's table)", () => {
  it.each<[string, Date, string]>([
    ["date", at(2026, 12, 19), "2026-12-19"],
    ["date+3d:DD.MM.YYYY", at(2026, 12, 19), "22.12.2026"],
    ["date+13d", at(2026, 12, 19), "2027-01-01"],
    ["date-19d", at(2026, 12, 19), "2026-11-30"],
    ["date+2w:D/M/YY", at(2026, 12, 19), "2/1/27"],
    ["date:MMM D, YYYY", at(2026, 12, 19), "Dec 19, 2026"],
    ["date+1m", at(2026, 1, 31), "2026-02-28"],
    ["date+1m", at(2028, 1, 31), "2028-02-29"],
    ["date-1m", at(2026, 3, 31), "2026-02-28"],
    ["date-13m", at(2026, 1, 15), "2024-12-15"],
    ["date+1y", at(2024, 2, 29), "2025-02-28"],
    ["date+4y", at(2024, 2, 29), "2028-02-29"],
    ["time", at(2026, 12, 19), "14:05"],
    ["time:H:mm:ss", at(2026, 1, 1, 7, 3, 2), "7:03:02"],
  ])("%s at %s", (name, now, text) => {
    const field = parseDateField(name);
    expect(field).not.toBeNull();
    expect(field && dateFieldText(field, now)).toBe(text);
  });

  it.each(["dates", "date+3", "date+3x", "datex", "time+1d", "Date"])("%s is no field", (name) => {
    expect(parseDateField(name)).toBeNull();
  });

  it("shows dates now, prompts with their values, the rest as typed", () => {
    expect(showFields("{{Name}} {{date-1d:D.M.}} {{?Lot}} {{?Batch}} {{{{date}}}}", at(2026, 12, 19), { Lot: "L7" })).toBe(
      "{{Name}} 18.12. L7 {{?Batch}} {{{{date}}}}",
    );
  });

  it("names prompts and the fields nothing fills without data", () => {
    const elements: LabelElement[] = [
      { id: "t", type: "text", x: 0, y: 0, content: "{{?Batch}} {{Name}} {{date}} {{#}} {{? Batch }}", fontSize: "2", bold: false, width: 10, height: 4 },
    ];
    expect(promptNames(elements)).toEqual(["Batch"]);
    expect(unfilledFields(elements)).toEqual(["{{Name}}", "{{#}}"]);
  });
});
