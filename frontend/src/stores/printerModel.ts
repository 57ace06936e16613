import type { DotsPerMm, PrinterDevice, PrinterIdentity, PrinterLanguage, PrinterModel } from "../bridge/types";

export const DEFAULT_PRINTER_MODEL: PrinterModel = { language: "tspl", dotsPerMm: 8 };

export const PRINTER_LANGUAGES: readonly PrinterLanguage[] = ["tspl", "zpl"];
export const PRINTER_RESOLUTIONS: readonly DotsPerMm[] = [8, 12, 24];

const DPI: Record<DotsPerMm, number> = { 8: 203, 12: 300, 24: 600 };

export function isPrinterLanguage(value: unknown): value is PrinterLanguage {
  return value === "tspl" || value === "zpl";
}

export function isDotsPerMm(value: unknown): value is DotsPerMm {
  return value === 8 || value === 12 || value === 24;
}

export function dpiOf(dotsPerMm: DotsPerMm): number {
  return DPI[dotsPerMm];
}

/** The device's language and resolution; a device remembered before printers differed is TSPL at 8. */
export function printerModelOf(device: PrinterDevice | null | undefined): PrinterModel {
  return {
    language: isPrinterLanguage(device?.language) ? device.language : DEFAULT_PRINTER_MODEL.language,
    dotsPerMm: isDotsPerMm(device?.dotsPerMm) ? device.dotsPerMm : DEFAULT_PRINTER_MODEL.dotsPerMm,
  };
}

/** "ZPL · 300 dpi". */
export function printerModelText(model: PrinterModel): string {
  return `${model.language === "zpl" ? "ZPL" : "TSPL"} · ${String(dpiOf(model.dotsPerMm))} dpi`;
}

/** The `printer` argument for a job: left out for TSPL at 8, so those jobs are asked as they always were. */
export function printerArgument(device: PrinterDevice | null | undefined): { printer?: PrinterModel } {
  return modelArgument(printerModelOf(device));
}

/** The same for a printer already read from its device. */
export function modelArgument(model: PrinterModel): { printer?: PrinterModel } {
  const isDefault =
    model.language === DEFAULT_PRINTER_MODEL.language && model.dotsPerMm === DEFAULT_PRINTER_MODEL.dotsPerMm;
  return isDefault ? {} : { printer: { language: model.language, dotsPerMm: model.dotsPerMm } };
}

/** True when the device has never been asked or set: it was not connected with this version before. */
export function needsDetection(device: PrinterDevice): boolean {
  return device.language === undefined && device.printerModelByHand !== true;
}

/** The device with what detection found; parts the printer did not say stay as they were. */
export function withIdentity(device: PrinterDevice, identity: PrinterIdentity): PrinterDevice {
  const current = printerModelOf(device);
  return {
    ...device,
    language: identity.language ?? current.language,
    dotsPerMm: identity.dotsPerMm ?? current.dotsPerMm,
  };
}

/** "ZPL · 300 dpi" from detection, naming the model where the printer gave it. */
export function identityText(identity: PrinterIdentity): string {
  if (!identity.language && !identity.dotsPerMm) return "The printer did not say which language it speaks.";
  const parts = [identity.language ? identity.language.toUpperCase() : "Language unknown"];
  parts.push(identity.dotsPerMm ? `${String(dpiOf(identity.dotsPerMm))} dpi` : "resolution unknown");
  const found = parts.join(" · ");
  return identity.model ? `Detected ${identity.model}: ${found}` : `Detected ${found}`;
}
