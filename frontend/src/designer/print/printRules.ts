import type { LabelSize } from "../../labels/types";
import type { AppSettings } from "../../stores/settingsStore";

export type PaperType = "gap" | "continuous" | "black";

/** The dialog's options that outlive one opening (copies are taken afresh each time). */
export interface PrintChoices {
  density: number;
  speed: number;
  paperType: PaperType;
  autoCut: boolean;
}

export const SPEED_OPTIONS: readonly { value: number; text: string }[] = [
  { value: 2, text: "2.0 in/sec (Highest quality)" },
  { value: 3, text: "3.0 in/sec (Balanced - recommended)" },
  { value: 4, text: "4.0 in/sec (Fast)" },
  { value: 5, text: "5.0 in/sec (Maximum speed)" },
];

export const PAPER_OPTIONS: readonly { value: PaperType; text: string }[] = [
  { value: "gap", text: "Die-Cut Gap Labels (Standard)" },
  { value: "continuous", text: "Continuous Thermal Paper Roll" },
  { value: "black", text: "Black Mark (Bline) Labels" },
];

/** Starting choices when the designer page is shown: the settings, or 10, 3 and off when they have none. */
export function startingChoices(settings: Partial<Pick<AppSettings, "density" | "speed" | "autoCut">>): PrintChoices {
  return {
    density: settings.density ?? 10,
    speed: settings.speed ?? 3,
    autoCut: settings.autoCut ?? false,
    paperType: "gap",
  };
}

/** The size's name when it already shows "{width}×{height}", else the name with the dimensions after it. */
export function labelNameBadge(size: LabelSize): string {
  const dims = `${String(size.width)}×${String(size.height)}`;
  return size.name.includes(dims) ? size.name : `${size.name} (${dims}mm)`;
}

export function printSuccessText(copies: number): string {
  return `Label printed successfully! (${copies} copies)`;
}

export function printFailureText(error: string): string {
  return `Failed to print: ${error}`;
}
