// A small label file as the designer exports it: a text and a box around it,
// so the designer's print button reads "Print Label (2)" once it is open.
export const textInBoxLabel = (name, text) => ({
  name,
  size: { name: "50 x 30", width: 50, height: 30 },
  elements: [
    { id: "t1", type: "text", x: 4, y: 4, content: text, fontSize: "3", rotation: 0 },
    { id: "b1", type: "box", x: 2, y: 2, width: 40, height: 20, thickness: 1, rotation: 0 },
  ],
});
