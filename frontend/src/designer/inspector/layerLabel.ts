import { fieldsOf, textField } from "../elementFields";

/** A layer row's one-line label; numbers in their shortest form (String does that). */
export function layerLabel(el: unknown): string {
  const f = fieldsOf(el);
  switch (f.type) {
    case "text":
      return textField(f.content) || "Text";
    case "barcode":
      return `${textField(f.barcodeType)}: ${textField(f.content)}`;
    case "qrcode":
      return `QR: ${textField(f.content)}`;
    case "line":
      return `Line ${textField(f.width)}mm`;
    case "box":
      return `Box ${textField(f.width)}×${textField(f.height)}mm`;
    case "image":
      return `Image ${textField(f.width)}×${textField(f.height)}mm`;
    default:
      return textField(f.type) || "Element";
  }
}
