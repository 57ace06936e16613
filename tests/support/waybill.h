/*
 * Holds two JSON texts as compile-time constants, a label document and the print options for it,
 * which the including code parses itself. Being inline, each is one object however many sources
 * include it.
 */
#pragma once

// A realistic 101.6 x 152.4 mm carrier waybill: frame, sender and recipient
// blocks, routing code, tracking barcode, QR, reference barcode. Shared by the
// golden images and the render benchmark.

namespace tarvik::testing {

// The json delimiter is needed because the size name ends in a bracket and a quote, which would
// close a plain raw string. Escapes such as \n reach the JSON parser undecoded. Positions are in
// millimetres: the frame starts at 2 and is 97.6 wide, so it ends at 99.6 and leaves 2 mm on the
// right as well. The tracking number stands in the text, the barcode and the QR content, so change
// all three together.
inline constexpr const char* waybill_json = R"json({
  "size": {"name": "4 x 6 (101.6 x 152.4 mm)", "width": 101.6, "height": 152.4},
  "elements": [
    {"type":"box","id":"frame","x":2,"y":2,"width":97.6,"height":148.4,"thickness":2},
    {"type":"text","id":"carrier","x":5,"y":5,"content":"TARVIK EXPRESS","fontSize":"4","bold":true},
    {"type":"text","id":"service","x":70,"y":6,"content":"PRIORITY\nOVERNIGHT","fontSize":"2"},
    {"type":"line","id":"rule1","x":2,"y":22,"width":97.6,"thickness":2},
    {"type":"text","id":"from-h","x":5,"y":24,"content":"FROM:","fontSize":"1"},
    {"type":"text","id":"from","x":5,"y":28,"content":"Nordlicht Versand GmbH\nHafenstraße 12\n20457 Hamburg, DE","fontSize":"2"},
    {"type":"line","id":"rule2","x":2,"y":46,"width":97.6},
    {"type":"text","id":"to-h","x":5,"y":48,"content":"SHIP TO:","fontSize":"1"},
    {"type":"text","id":"to","x":5,"y":53,"content":"Ms. Élodie Marchand\nAtelier \"Les Deux Rives\"\n48 Rue de la République, Apt 5\n69002 Lyon\nFRANCE","fontSize":"3"},
    {"type":"box","id":"route-box","x":68,"y":48,"width":28,"height":22,"thickness":3},
    {"type":"text","id":"route","x":71,"y":52,"content":"LYS\n69-B2","fontSize":"4"},
    {"type":"line","id":"rule3","x":2,"y":80,"width":97.6,"thickness":2},
    {"type":"text","id":"track-h","x":5,"y":82,"content":"TRACKING #: 1Z 999 AA1 01 2345 6784","fontSize":"2"},
    {"type":"barcode","id":"track","x":8,"y":87,"content":"1Z999AA10123456784","barcodeType":"code128","height":22,"showText":true},
    {"type":"line","id":"rule4","x":2,"y":116,"width":97.6},
    {"type":"qrcode","id":"qr","x":6,"y":118,"content":"https://tarvik.com/t/1Z999AA10123456784?dest=69002","size":28,"errorCorrection":"Q"},
    {"type":"text","id":"weight","x":38,"y":120,"content":"WT: 2.4 kg   DIM: 30×20×15 cm","fontSize":"1"},
    {"type":"text","id":"ref","x":38,"y":126,"content":"REF: PO-55821 / INV 2024-0193","fontSize":"1"},
    {"type":"barcode","id":"ref-bc","x":38,"y":131,"content":"4006381333931","barcodeType":"ean13","height":10,"showText":false},
    {"type":"text","id":"pieces","x":80,"y":120,"content":"1 OF 2","fontSize":"3"},
    {"type":"line","id":"rule5","x":2,"y":144,"width":97.6,"thickness":1},
    {"type":"text","id":"footer","x":5,"y":146,"content":"Handle with care - keep dry","fontSize":"1","rotation":0}
  ]
})json";

// Kept apart from the document, so the same label can be combined with other options.
inline constexpr const char* waybill_options_json =
    R"({"copies":1,"density":10,"speed":4,"paperType":"gap","autoCut":false})";

}  // namespace tarvik::testing
