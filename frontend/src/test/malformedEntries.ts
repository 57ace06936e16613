// Stored entries no version of the studio writes, as restored from elsewhere or
// edited by hand: every page must draw around them.

export const MALFORMED_ENTRIES: readonly (readonly [string, unknown])[] = [
  ["null", null],
  ["a number", 5],
  ["a string", "entry"],
  ["a list", [1, 2]],
  ["an empty object", {}],
  [
    "fields of the wrong type",
    {
      id: 7,
      title: 5,
      name: 6,
      copies: "three",
      timestamp: 42,
      printerName: null,
      printerType: [],
      size: "big",
      status: 1,
      errorMessage: { text: "x" },
      document: "doc",
      batch: 3,
      category: [],
      description: 9,
      elements: "none",
      updatedAt: null,
    },
  ],
  [
    "nested fields of the wrong type",
    {
      id: "nested",
      title: "Nested",
      name: "Nested",
      copies: -2,
      timestamp: "yesterday",
      size: { width: "58", height: null, name: 4 },
      document: { size: null, elements: 3 },
      batch: { rows: "none" },
      elements: [null, 5, { type: "text", content: 7, fontSize: {}, x: "a" }],
    },
  ],
];
