import type { LabelSize } from "./types";

// Label-size presets in menu order; the first is where a new label starts.
export const LABEL_SIZE_PRESETS: readonly LabelSize[] = [
  { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 },
  { name: "40×30mm (Jewelry / Price)", width: 40, height: 30 },
  { name: "80×50mm (Medium / Storage)", width: 80, height: 50 },
  { name: "80×60mm (Warehouse Box)", width: 80, height: 60 },
  { name: "100×75mm (Large Product)", width: 100, height: 75 },
  { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 },
  { name: "Custom", width: 80, height: 60 },
];
