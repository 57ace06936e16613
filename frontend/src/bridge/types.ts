// Records that cross the host bridge.

export type DeviceType = "spooler" | "tcp" | "serial";

export interface PrinterDevice {
  id: string;
  name: string;
  detail: string;
  deviceType: DeviceType | string;
  isLikelyPrinter: boolean;
  portName?: string | null;
  printerName?: string | null;
  jobCount?: number | null;
  isRecommended: boolean;
  category: string;
  status: string;
  // Front-end TCP entries only.
  ip?: string;
  port?: number;
  /** The printer's language and resolution; absent reads as TSPL at 8 dots per mm. */
  language?: PrinterLanguage;
  dotsPerMm?: DotsPerMm;
  /** True once the user chose the language or resolution by hand: detection then leaves them alone. */
  printerModelByHand?: boolean;
}

export type PrinterLanguage = "tspl" | "zpl";
export type DotsPerMm = 8 | 12 | 24;

/** The `printer` argument of the commands that make a job. */
export interface PrinterModel {
  language: PrinterLanguage;
  dotsPerMm: DotsPerMm;
}

/** `identify_printer`: what the printer said about itself; null where it said nothing. */
export interface PrinterIdentity {
  language: PrinterLanguage | null;
  dotsPerMm: DotsPerMm | null;
  model: string | null;
}

export type PrintTarget =
  | { type: "spooler"; printerName: string }
  | { type: "tcp"; ip: string; port: number }
  | { type: "serial"; portName: string; baudRate: number };

export interface ConnectionDiagnostic {
  reachable: boolean;
  jobCount: number;
  statusText: string;
  error: string | null;
}

/** `query_printer_status`: the printer's own answer to the status query. */
export interface PrinterStatus {
  /** The status byte; null when the printer sent none in time. */
  byte: number | null;
  /** The byte in words ("ready", "out of paper, printing", ...) or "no status answer". */
  text: string;
}

export interface QueueJob {
  id: number;
  document_name: string;
  status: string;
  pages: number;
}

/** `render_document`: the label as the printer will print it. */
export interface RenderedLabel {
  /** A 1-bit PNG, base64. */
  png: string;
  /** Dots, 8 per mm. */
  width: number;
  height: number;
  copies: number;
  /** Job lines the renderer skipped or drew only in part. */
  diagnostics: { line: number; message: string }[];
  /** Characters no font could draw (printed as boxes), one per entry; absent from older hosts. */
  missingCharacters?: string[];
  /** Elements left off the label (a picture that cannot be read); absent from older hosts. */
  leftOut?: { id: string; message: string }[];
  /** Typefaces the label names that this machine lacks (drawn in the bundled face); absent from older hosts. */
  missingFonts?: string[];
}

/** One element of `render_elements`: its printed dots on their own. */
export interface RenderedElement {
  id: string;
  /** The ink's top-left corner in dots from the element's printed position. */
  left: number;
  top: number;
  /** The ink's size in dots; 0 when nothing prints. */
  width: number;
  height: number;
  /** A 1-bit PNG, base64, black dots on clear paper; absent when nothing prints. */
  png?: string;
  /** Characters no font could draw (printed as boxes). */
  missingCharacters: string[];
  /** Why the element is left off the label (a picture that cannot be read). */
  leftOut?: string;
}

/** `render_elements`: each element's dots, in the document's order. */
export interface RenderedElements {
  /** The printer's dots per mm the dots are at; absent from hosts that drew at 8 only. */
  dotsPerMm?: DotsPerMm;
  elements: RenderedElement[];
}

/** `preview_image`: an image element's dots, unturned, black on white. */
export interface PreviewedImage {
  /** PNG, base64. */
  png: string;
  /** Dots. */
  width: number;
  height: number;
}

/** One typeface family the host can draw text in. */
export interface FontFamily {
  family: string;
  /** Shipped with the studio, so present on every machine. */
  bundled: boolean;
}

/** `get_print_progress`: how far a print is, while it runs. */
export interface PrintProgress {
  jobId: string;
  /** False while it waits for an earlier print to the same printer. */
  started: boolean;
  /** Counted for a run of labels only; a single job counts bytes. */
  labelsSent: number | null;
  labelsTotal: number | null;
  bytesSent: number;
  bytesTotal: number;
  bytesPerSecond: number;
  /** Null until the printer's pace is known. */
  secondsLeft: number | null;
  cancelling: boolean;
}

/** A data file as the host read it: every sheet's name, and the rows of the one read. */
export interface SheetRead {
  kind: "csv" | "xlsx" | "ods";
  encoding: string | null;
  sheets: string[];
  sheet: string | null;
  columns: string[];
  rows: Record<string, string>[];
}
