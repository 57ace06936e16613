import { Barcode, Image, type LucideIcon, Minus, QrCode, Square, Type } from "lucide-react";
import type { LabelElement } from "../labels/types";

/** One icon per element kind, shared by the palette and the layer list. */
export const KIND_ICONS: Readonly<Record<LabelElement["type"], LucideIcon>> = {
  text: Type,
  barcode: Barcode,
  qrcode: QrCode,
  line: Minus,
  box: Square,
  image: Image,
};

/** The kind's icon, or the text icon for a type that is none of the six. */
export function kindIcon(type: unknown): LucideIcon {
  return typeof type === "string" && Object.hasOwn(KIND_ICONS, type) ? KIND_ICONS[type as LabelElement["type"]] : Type;
}
