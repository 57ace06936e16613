import { LABEL_SIZE_PRESETS } from "../labels/presets";
import { SITE_URL } from "../shell/site";
import type { SavedLabel } from "./savedLabel";
import { isoBefore } from "./ids";

const DAY = 86_400_000;

export function savedLabelSeed(now = Date.now()): SavedLabel[] {
  return [
    {
      id: "custom-label-01",
      name: "Tarvik Brand Product Tag",
      category: "retail",
      description: "Custom product hangtag with QR code and SKU barcode",
      size: { ...LABEL_SIZE_PRESETS[0] },
      elements: [
        { id: "el-1", type: "text", x: 4, y: 4, content: "TARVIK PREMIUM", fontSize: "3", bold: true, width: 50, height: 6 },
        { id: "el-2", type: "line", x: 4, y: 11, width: 50, thickness: 2 },
        { id: "el-3", type: "barcode", x: 4, y: 14, content: "TVK-882910", barcodeType: "CODE128", width: 32, height: 12, showText: true },
        { id: "el-4", type: "qrcode", x: 38, y: 13, content: `${SITE_URL}/p/882910`, size: 16, errorCorrection: "M" },
        { id: "el-5", type: "text", x: 4, y: 31, content: "PRICE: $34.99 • MADE IN USA", fontSize: "2", bold: true, width: 50, height: 5 },
      ],
      updatedAt: isoBefore(DAY, now),
    },
    {
      id: "custom-label-02",
      name: "Pallet Tracking Shipping Label",
      category: "shipping",
      description: "4x6 Logistics container routing tag",
      size: { ...LABEL_SIZE_PRESETS[5] },
      elements: [
        { id: "el-201", type: "text", x: 6, y: 6, content: "OUTBOUND FREIGHT", fontSize: "5", bold: true, width: 90, height: 10 },
        { id: "el-202", type: "line", x: 6, y: 18, width: 90, thickness: 3 },
        {
          id: "el-203", type: "text", x: 6, y: 22, content: "TO: DISTRIBUTION HUB #4\nSEATTLE, WA 98101",
          fontSize: "3", bold: false, width: 90, height: 14,
        },
        {
          id: "el-204", type: "barcode", x: 6, y: 45, content: "4209810192055901234567890", barcodeType: "CODE128",
          width: 88, height: 32, showText: true,
        },
        { id: "el-205", type: "box", x: 6, y: 85, width: 89.6, height: 50, thickness: 2 },
        { id: "el-206", type: "text", x: 10, y: 90, content: "WEIGHT: 482 LBS • PALLET: 1 OF 3", fontSize: "3", bold: true, width: 80, height: 8 },
      ],
      updatedAt: isoBefore(2 * DAY, now),
    },
  ];
}
