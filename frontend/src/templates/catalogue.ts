import type { BarcodeElement, BoxElement, LabelElement, LabelSize, LineElement, QrCodeElement, TextElement } from "../labels/types";
import { SITE_URL } from "../shell/site";

export type TemplateCategory = "retail" | "shipping" | "inventory" | "food" | "medical" | "office" | "warning";

/** One built-in template: fixed short ids, every rotation 0. */
export interface LabelTemplate {
  id: string;
  name: string;
  category: TemplateCategory;
  description: string;
  size: LabelSize;
  elements: LabelElement[];
}

// Small builders keep the tables below readable; every element gets rotation 0.
const text = (
  id: string, x: number, y: number, content: string, fontSize: string, bold: boolean, width: number, height: number,
): TextElement => ({ id, type: "text", x, y, rotation: 0, content, fontSize, bold, width, height });

const barcode = (
  id: string, x: number, y: number, content: string, width: number, height: number, showText: boolean,
): BarcodeElement => ({ id, type: "barcode", x, y, rotation: 0, content, barcodeType: "CODE128", width, height, showText });

const qr = (id: string, x: number, y: number, content: string, size: number): QrCodeElement => ({
  id, type: "qrcode", x, y, rotation: 0, content, size, errorCorrection: "M",
});

const line = (id: string, x: number, y: number, width: number, thickness: number): LineElement => ({
  id, type: "line", x, y, rotation: 0, width, thickness,
});

const box = (id: string, x: number, y: number, width: number, height: number, thickness: number): BoxElement => ({
  id, type: "box", x, y, rotation: 0, width, height, thickness,
});

const SIZE_58x40: LabelSize = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const SIZE_80x50: LabelSize = { name: "80×50mm (Medium / Storage)", width: 80, height: 50 };
const SIZE_4x6: LabelSize = { name: '101.6×152.4mm (4"×6" Shipping)', width: 101.6, height: 152.4 };

export const LABEL_TEMPLATES: readonly LabelTemplate[] = [
  {
    id: "retail-barcode-58x40",
    name: "Retail SKU & Barcode",
    category: "retail",
    description: "Clean retail product tag with product name, SKU barcode, and price.",
    size: SIZE_58x40,
    elements: [
      text("title", 4, 3, "ORGANIC COFFEE BEANS", "3", true, 50, 5),
      text("subtitle", 4, 9, "Dark Roast 250g | Fair Trade", "1", false, 50, 4),
      barcode("barcode", 4, 15, "793573194012", 50, 12, true),
      text("sku", 4, 32, "SKU: CF-250-DRK", "1", false, 28, 4),
      text("price", 35, 30, "$14.99", "4", true, 19, 7),
    ],
  },
  {
    id: "price-tag-40x30",
    name: "Compact Price Tag",
    category: "retail",
    description: "Compact 40x30mm retail price tag for apparel, jewelry, and accessories.",
    size: { name: "40×30mm (Jewelry / Price)", width: 40, height: 30 },
    elements: [
      text("brand", 2, 2, "TARVIK BOUTIQUE", "2", true, 36, 3),
      text("item", 2, 6, "Silk Scarf - Navy / One Size", "1", false, 36, 3),
      text("price", 2, 10, "$24.00", "4", true, 24, 6),
      barcode("barcode", 2, 17, "4003011804", 24, 7, true),
      text("sku", 2, 27, "SKU: SC-NV-118", "1", false, 36, 2),
    ],
  },
  {
    id: "jewelry-dumbbell-40x25",
    name: "Jewelry & Cable Dumbbell Tag",
    category: "retail",
    description: "Folded dumbbell wrap label with dual side print for rings, necklaces, and cables.",
    size: { name: "40×25mm (Jewelry Wrap)", width: 40, height: 25 },
    elements: [
      // Front wing (left half): brand, price, metal.
      text("brand", 2, 2, "TARVIK", "3", true, 18, 3),
      line("brand-rule", 2, 6, 16, 1),
      text("price", 2, 8, "$189", "4", true, 18, 6),
      text("metal", 2, 16, "14K Gold", "2", false, 16, 3),
      // Back wing (right half): barcode, item code, ring size.
      barcode("barcode", 22, 2, "580219", 16, 8, true),
      text("sku", 22, 14, "RG-0219-7", "1", false, 16, 2),
      text("ring-size", 22, 18, "SIZE 7 / 2.4g", "1", false, 16, 2),
    ],
  },
  {
    id: "shipping-4x6",
    name: 'Standard 4"×6" Shipping Waybill',
    category: "shipping",
    description: "Full logistics shipping label with Origin, Destination, Carrier Zone, and Code128 Tracking.",
    size: SIZE_4x6,
    elements: [
      box("frame", 2, 2, 97.6, 148.4, 2),
      text("from-label", 6, 5, "FROM:", "2", true, 20, 3),
      text("from-addr", 6, 10, "TARVIK FULFILLMENT\n1200 Harbor Way, Dock 4\nOakland, CA 94607", "2", false, 56, 15),
      text("ship-date", 62, 5, "SHIP: 2026-09-16", "2", false, 34, 3),
      text("weight", 62, 11, "WT: 4.2 LBS", "2", false, 34, 3),
      line("div1", 4, 27, 93.6, 2),
      text("to-label", 6, 30, "SHIP TO:", "3", true, 30, 4),
      text("to-addr", 6, 36, "JORDAN ELLIS\n4821 Maple Ridge Dr, Apt 12\nDenver, CO 80211\nUNITED STATES", "3", false, 90, 24),
      line("div2", 4, 62, 93.6, 2),
      box("zone-box", 6, 65, 26, 22, 3),
      text("zone-label", 8, 67, "ZONE", "2", true, 22, 3),
      text("zone", 10, 72, "08", "5", true, 18, 8),
      text("service", 36, 66, "PRIORITY GROUND", "2", true, 37, 3),
      text("carrier", 36, 71, "Carrier: TRK Express", "2", false, 36, 3),
      text("route", 36, 76, "Route: DEN-04 / B2", "2", false, 36, 3),
      text("pkg", 36, 81, "PKG 1 OF 1", "2", false, 36, 3),
      qr("track-qr", 74, 65, `${SITE_URL}/track/1Z999AA10123456784`, 22),
      line("div3", 4, 90, 93.6, 2),
      text("tracking-label", 6, 93, "TRACKING #", "2", true, 40, 3),
      barcode("tracking", 6, 99, "1Z999AA10123456784", 89.6, 32, true),
      line("div4", 4, 137, 93.6, 1),
      text("ref", 6, 140, "REF: PO-77120 / ORDER A-55310", "2", false, 90, 3),
    ],
  },
  {
    id: "amazon-fba-4x6",
    name: "Amazon FBA Box & Carton Label",
    category: "shipping",
    description: "FBA carton shipment ID with Code128 barcode, SKU item count, and fulfillment center routing.",
    size: SIZE_4x6,
    elements: [
      box("frame", 2, 2, 97.6, 148.4, 2),
      text("header", 6, 5, "FBA CARTON LABEL", "4", true, 90, 7),
      line("div1", 4, 15, 93.6, 2),
      text("ship-from", 6, 18, "SHIP FROM:\nTARVIK GOODS LLC\n88 Commerce Pkwy\nReno, NV 89502", "2", false, 44, 20),
      text("ship-to", 52, 18, "SHIP TO:\nFULFILLMENT CTR FTW1\n33333 LBJ Fwy\nDallas, TX 75241", "2", false, 46, 20),
      line("div2", 4, 40, 93.6, 2),
      text("fc-label", 6, 43, "FULFILLMENT CENTER", "2", true, 50, 3),
      box("fc-box", 6, 49, 36, 16, 3),
      text("fc-code", 10, 53, "FTW1", "5", true, 28, 8),
      text("carton", 48, 49, "CARTON 3 OF 12", "3", true, 48, 4),
      text("units", 48, 56, "SKU: TVK-MUG-12OZ\nQTY: 24 UNITS", "2", false, 48, 8),
      line("div3", 4, 68, 93.6, 2),
      text("shipment-label", 6, 71, "SHIPMENT ID: FBA17XK9Q2TM", "2", true, 90, 3),
      barcode("shipment", 6, 77, "FBA17XK9Q2TMU003", 89.6, 26, true),
      line("div4", 4, 108, 93.6, 1),
      text("fnsku-label", 6, 111, "FNSKU: X00ABC1234", "2", true, 90, 3),
      barcode("fnsku", 6, 117, "X00ABC1234", 60, 20, true),
      text("footer", 6, 143, "PLEASE LEAVE THIS LABEL UNCOVERED", "2", false, 90, 3),
    ],
  },
  {
    id: "food-expiry-58x40",
    name: "Food Expiration & Allergen Tag",
    category: "food",
    description: "Commercial kitchen deli tag with pack date, best-before notice, ingredients, and allergen warning.",
    size: SIZE_58x40,
    elements: [
      text("product", 2, 2, "CHICKEN CAESAR WRAP", "2", true, 54, 4),
      line("rule", 2, 6, 54, 1),
      text("packed", 2, 8, "PACKED: 09/16/26 06:30", "1", false, 54, 2),
      text("best-before", 2, 11, "BEST BEFORE: 09/19/26", "1", true, 54, 2),
      text("ingredients", 2, 14, "Ingredients: flour tortilla, chicken,\nromaine, parmesan, caesar dressing.", "1", false, 54, 4),
      text("allergens", 2, 20, "CONTAINS: WHEAT, MILK, EGG, FISH", "1", true, 54, 2),
      barcode("barcode", 2, 23, "204158700399", 34, 9, true),
      text("price", 37, 24, "$7.49", "4", true, 19, 6),
      text("net-wt", 37, 31, "NET WT 8.5 OZ", "1", false, 19, 2),
      text("storage", 2, 36, "KEEP REFRIGERATED - DELI 2", "1", false, 54, 2),
    ],
  },
  {
    id: "medical-specimen-50x30",
    name: "Medical & Lab Specimen Tube Tag",
    category: "medical",
    description: "Clinical laboratory specimen label with Patient MRN barcode, collection time, and tube test type.",
    size: { name: "50×30mm (Medical / Specimen)", width: 50, height: 30 },
    elements: [
      text("patient", 2, 2, "DOE, JANE M.", "2", true, 46, 3),
      text("dob", 2, 6, "DOB 03/12/1984 F  MRN 00482917", "1", false, 46, 2),
      barcode("mrn", 2, 9, "00482917", 40, 10, true),
      text("collected", 2, 23, "COLLECTED: 2026-09-16 08:42", "1", false, 46, 2),
      text("test", 2, 26, "LAVENDER EDTA - CBC W/ DIFF", "1", true, 46, 3),
    ],
  },
  {
    id: "inventory-asset-80x50",
    name: "Warehouse Asset Tag",
    category: "inventory",
    description: "High-visibility inventory tracking tag with QR code, serial number, and department.",
    size: SIZE_80x50,
    elements: [
      box("border", 2, 2, 76, 46, 2),
      text("header", 6, 5, "PROPERTY OF TARVIK LOGISTICS", "2", true, 68, 4),
      line("div1", 6, 10, 68, 2),
      qr("qr", 6, 14, `${SITE_URL}/assets/item/AST-884920`, 24),
      text("asset-id-label", 34, 14, "ASSET ID:", "1", false, 38, 3),
      text("asset-id", 34, 18, "AST-884920", "3", true, 38, 5),
      text("dept", 34, 26, "Dept: Fulfillment Center B", "1", false, 38, 3),
      text("serial", 34, 31, "SN: 2026-X99-4401", "1", false, 38, 3),
      text("warning", 6, 42, "DO NOT REMOVE OR TAMPER WITH THIS TAG", "1", false, 68, 3),
    ],
  },
  {
    id: "warehouse-bin-70x30",
    name: "Warehouse Bin & Rack Locator",
    category: "inventory",
    description: "High-contrast warehouse shelf rack locator tag with large aisle coordinates and scan barcode.",
    size: { name: "70×30mm (Warehouse Bin)", width: 70, height: 30 },
    elements: [
      box("frame", 1, 1, 68, 28, 4),
      text("location", 4, 3, "A-12-03-B", "5", true, 62, 8),
      text("caption", 4, 12, "AISLE A  RACK 12  LEVEL 03  BIN B", "1", false, 62, 2),
      barcode("scan", 4, 16, "A1203B", 62, 10, false),
    ],
  },
  {
    id: "visitor-badge-80x50",
    name: "Conference & Visitor Access Badge",
    category: "office",
    description: "Event attendee name badge with organization, VIP access pill, and QR check-in code.",
    size: SIZE_80x50,
    elements: [
      box("frame", 2, 2, 76, 46, 2),
      text("event", 6, 5, "TARVIK SUMMIT 2026", "3", true, 56, 3),
      line("div", 6, 12, 68, 2),
      text("name", 6, 16, "ALEX MORGAN", "4", true, 49, 6),
      text("job-title", 6, 24, "Head of Operations", "2", false, 46, 3),
      text("org", 6, 28, "Northwind Logistics", "2", true, 46, 3),
      box("vip-pill", 6, 36, 30, 8, 2),
      text("vip", 9, 38, "VIP ACCESS", "2", true, 26, 3),
      qr("checkin", 56, 16, `${SITE_URL}/checkin/EVT-2026-0415`, 20),
      text("badge-id", 56, 40, "EVT-2026-0415", "1", false, 20, 2),
    ],
  },
  {
    id: "rma-return-75x50",
    name: "Return Merchandise (RMA) Tag",
    category: "inventory",
    description: "E-commerce return tag with RMA tracking barcode, customer ID, and inspection checklist.",
    size: { name: "75×50mm (RMA Return)", width: 75, height: 50 },
    elements: [
      box("outer-box", 2, 2, 71, 46, 2),
      text("title", 5, 5, "RETURN MERCHANDISE AUTH (RMA)", "2", true, 64, 4),
      line("divider", 5, 10, 64, 1),
      text("rma-label", 5, 12, "RMA #: RMA-2026-9941", "2", true, 64, 4),
      barcode("rma-barcode", 5, 18, "RMA20269941", 64, 12, false),
      text("reason", 5, 33, "Reason: Defective Unit / Exchange Requested", "1", false, 64, 3),
      box("inspect-box-1", 5, 38, 4, 4, 1),
      text("inspect-text-1", 11, 39, "Passed QA", "1", false, 18, 3),
      box("inspect-box-2", 32, 38, 4, 4, 1),
      text("inspect-text-2", 38, 39, "Restock Fee", "1", false, 18, 3),
      box("inspect-box-3", 58, 38, 4, 4, 1),
      text("inspect-text-3", 64, 39, "Scrap", "1", false, 12, 3),
    ],
  },
  {
    id: "fragile-warning-80x50",
    name: "Fragile / Handle With Care",
    category: "warning",
    description: "High-contrast warning label with bold notice and handle-with-care instructions.",
    size: SIZE_80x50,
    elements: [
      box("outer", 1, 1, 78, 48, 6),
      box("notice-box", 4, 4, 72, 16, 3),
      text("notice", 19, 8, "FRAGILE", "5", true, 42, 8),
      text("care", 6, 23, "HANDLE WITH CARE", "4", true, 68, 6),
      line("div", 6, 31, 68, 2),
      text("instructions", 6, 34, "THIS SIDE UP\nDO NOT DROP OR STACK", "2", false, 44, 6),
      barcode("ref", 54, 33, "50931204", 22, 10, true),
    ],
  },
];
