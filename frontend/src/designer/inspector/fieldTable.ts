import type { NumberRule } from "./numberFields";

export interface Option {
  value: string;
  text: string;
}

interface FieldBase {
  label: string;
  key: string;
  full?: boolean;
}

export interface NumberFieldSpec extends FieldBase {
  control: "number";
  rule: NumberRule;
  min?: number;
  max?: number;
  step?: number;
  /** shown when the record has no value (rotation) */
  missingAs?: number;
}

export interface TextFieldSpec extends FieldBase {
  /** "multiline": Enter starts a new line, Ctrl+Enter leaves the field */
  control: "text" | "multiline";
}

export interface SelectFieldSpec extends FieldBase {
  control: "select";
  options: readonly Option[];
}

export interface CheckFieldSpec extends FieldBase {
  control: "check";
}

/** The text's face: the printer's fonts or one of the host's typefaces. */
export interface TypefaceFieldSpec extends FieldBase {
  control: "typeface";
}

/** Left, centre or right, as three buttons. */
export interface AlignFieldSpec extends FieldBase {
  control: "align";
}

export type FieldSpec = NumberFieldSpec | TextFieldSpec | SelectFieldSpec | CheckFieldSpec | TypefaceFieldSpec | AlignFieldSpec;

export const FONT_SIZE_OPTIONS: readonly Option[] = [
  { value: "1", text: "1 (Micro - 8×12 dots)" },
  { value: "2", text: "2 (Small - 12×20 dots)" },
  { value: "3", text: "3 (Medium - 16×24 dots)" },
  { value: "4", text: "4 (Large - 24×32 dots)" },
  { value: "5", text: "5 (Extra Large - 32×48 dots)" },
];

export const SYMBOLOGY_OPTIONS: readonly Option[] = [
  { value: "CODE128", text: "Code 128 (Alphanumeric)" },
  { value: "CODE39", text: "Code 39" },
  { value: "EAN13", text: "EAN-13 (Retail)" },
  { value: "EAN8", text: "EAN-8" },
  { value: "UPC-A", text: "UPC-A" },
  { value: "ITF", text: "Interleaved 2 of 5" },
  { value: "CODABAR", text: "Codabar" },
  { value: "ITF14", text: "ITF-14 (Carton)" },
  { value: "GS1-128", text: "GS1-128 (SSCC, GTIN)" },
  { value: "DATAMATRIX", text: "Data Matrix" },
  { value: "GS1-DATAMATRIX", text: "GS1 Data Matrix" },
  { value: "PDF417", text: "PDF417" },
  { value: "AZTEC", text: "Aztec" },
  { value: "MAXICODE", text: "MaxiCode (UPS)" },
];

export const ERROR_RECOVERY_OPTIONS: readonly Option[] = [
  { value: "L", text: "L (7% Recovery)" },
  { value: "M", text: "M (15% Recovery - Standard)" },
  { value: "Q", text: "Q (25% Recovery)" },
  { value: "H", text: "H (30% Recovery - High)" },
];

export const DITHER_OPTIONS: readonly Option[] = [
  { value: "threshold", text: "Threshold" },
  { value: "diffusion", text: "Diffusion (Floyd–Steinberg)" },
];

const POSITION: readonly FieldSpec[] = [
  { label: "X (mm)", key: "x", control: "number", step: 0.5, rule: { fallback: 0, oneDecimal: true } },
  { label: "Y (mm)", key: "y", control: "number", step: 0.5, rule: { fallback: 0, oneDecimal: true } },
];

const BY_KIND: Readonly<Record<string, readonly FieldSpec[]>> = {
  text: [
    { label: "Text Content", key: "content", control: "multiline", full: true },
    { label: "Typeface", key: "fontFamily", control: "typeface", full: true },
    { label: "Font Size", key: "fontSize", control: "select", options: FONT_SIZE_OPTIONS },
    { label: "Bold Multiplier (Double Dot)", key: "bold", control: "check", full: true },
    { label: "White on Black", key: "reverse", control: "check", full: true },
  ],
  barcode: [
    { label: "Barcode Value", key: "content", control: "text", full: true },
    { label: "Symbology", key: "barcodeType", control: "select", options: SYMBOLOGY_OPTIONS },
    { label: "Height (mm)", key: "height", control: "number", rule: { fallback: 10 } },
    { label: "Show Human-Readable Value", key: "showText", control: "check", full: true },
  ],
  qrcode: [
    { label: "QR Content (URL or Text)", key: "content", control: "text", full: true },
    { label: "Size (mm)", key: "size", control: "number", min: 8, max: 80, rule: { fallback: 20 } },
    { label: "Error Recovery", key: "errorCorrection", control: "select", options: ERROR_RECOVERY_OPTIONS },
  ],
  line: [
    { label: "Length (mm)", key: "width", control: "number", rule: { fallback: 10, oneDecimal: true } },
    { label: "Thickness (px)", key: "thickness", control: "number", min: 1, max: 12, rule: { fallback: 1, whole: true } },
  ],
  box: [
    { label: "Width (mm)", key: "width", control: "number", rule: { fallback: 10, oneDecimal: true } },
    { label: "Height (mm)", key: "height", control: "number", rule: { fallback: 10, oneDecimal: true } },
    { label: "Border (px)", key: "thickness", control: "number", min: 1, max: 12, rule: { fallback: 1, whole: true } },
    { label: "Corner Radius (mm)", key: "radius", control: "number", min: 0, step: 0.5, missingAs: 0, rule: { fallback: 0, oneDecimal: true } },
    { label: "Filled (solid black)", key: "fill", control: "check", full: true },
  ],
  // The threshold has a slider of its own beside the dither choice (PropertiesTab).
  image: [
    { label: "Width (mm)", key: "width", control: "number", rule: { fallback: 10, oneDecimal: true } },
    { label: "Height (mm)", key: "height", control: "number", rule: { fallback: 10, oneDecimal: true } },
    { label: "Dither", key: "dither", control: "select", options: DITHER_OPTIONS, full: true },
    { label: "Invert (white on black)", key: "invert", control: "check", full: true },
  ],
};

// A text in a typeface: its size in points, its style, and the box it wraps and aligns in.
const TYPEFACE_TEXT: readonly FieldSpec[] = [
  { label: "Text Content", key: "content", control: "multiline", full: true },
  { label: "Typeface", key: "fontFamily", control: "typeface", full: true },
  { label: "Size (pt)", key: "fontSizePt", control: "number", min: 1, max: 200, step: 1, missingAs: 10, rule: { fallback: 10 } },
  { label: "Alignment", key: "align", control: "align" },
  { label: "Bold", key: "bold", control: "check" },
  { label: "Italic", key: "italic", control: "check" },
  { label: "Width (mm)", key: "width", control: "number", rule: { fallback: 10, oneDecimal: true } },
  { label: "Height (mm)", key: "height", control: "number", rule: { fallback: 10, oneDecimal: true } },
  { label: "White on Black", key: "reverse", control: "check", full: true },
];

const ROTATION: FieldSpec = {
  label: "Rotation (°)",
  key: "rotation",
  control: "number",
  min: 0,
  max: 270,
  step: 90,
  full: true,
  missingAs: 0,
  rule: { fallback: 0, whole: true },
};

// A line lies flat (0) or stands upright (90).
const LINE_ROTATION: FieldSpec = { ...ROTATION, max: 90 };

/** The Properties tab's fields for an element type, top to bottom; a text in a typeface has its own. */
export function fieldsFor(type: unknown, typeface = false): readonly FieldSpec[] {
  if (type === "text" && typeface) return [...POSITION, ...TYPEFACE_TEXT, ROTATION];
  if (type === "line") return [...POSITION, ...BY_KIND.line, LINE_ROTATION];
  const own = typeof type === "string" && Object.hasOwn(BY_KIND, type) ? BY_KIND[type] : [];
  return [...POSITION, ...own, ROTATION];
}

/** "{Kind} Settings": the type with its first letter in upper case. */
export function settingsHeader(type: unknown): string {
  const t = typeof type === "string" && type !== "" ? type : "element";
  return `${t.charAt(0).toUpperCase()}${t.slice(1)} Settings`;
}

/** The fields several selected elements share: position and rotation, and the font size when all are printer-font texts. */
export function sharedFields(types: readonly unknown[], allPrinterFont: boolean): readonly FieldSpec[] {
  const allText = types.length > 0 && types.every((t) => t === "text");
  const fontSize = BY_KIND.text.find((f) => f.key === "fontSize")!;
  return allText && allPrinterFont ? [...POSITION, fontSize, ROTATION] : [...POSITION, ROTATION];
}
