import { beforeEach, describe, expect, test, vi } from "vitest";
import { useDesignerStore } from "../designerStore";
import { LABEL_FILE_EVENT, takeHandedLabelFiles } from "./labelFileHandover";

const start = useDesignerStore.getState();
const label = {
  name: "Shelf",
  size: { name: "50 x 30", width: 50, height: 30 },
  elements: [{ id: "t1", type: "text", x: 5, y: 5, content: "A-01", fontSize: "3", rotation: 0 }],
};

beforeEach(() => {
  useDesignerStore.setState(start, true);
  window.__tarvikLabelFiles = undefined;
  vi.spyOn(window, "alert").mockImplementation(() => {});
});

describe("label files handed over by the desktop", () => {
  test("one waiting before the front end started opens as an import, with its toast", () => {
    window.__tarvikLabelFiles = [{ name: "shelf.json", text: JSON.stringify(label) }];
    const show = vi.fn();
    const stop = takeHandedLabelFiles(show);
    const state = useDesignerStore.getState();
    expect(state.labelSize).toEqual(label.size);
    expect(state.elements.map((e) => [e.type, e.x, e.y])).toEqual([["text", 6, 6]]);
    expect(state.elements[0].id).not.toBe("t1");
    expect(show).toHaveBeenCalledWith('Imported "Shelf"!');
    expect(window.__tarvikLabelFiles).toEqual([]);
    stop();
  });

  test.each([
    { name: "text that is not JSON", text: "{not json", message: "Could not parse JSON file." },
    { name: "JSON without a size", text: JSON.stringify({ elements: [] }), message: "Invalid label JSON schema." },
    { name: "elements that are not a list", text: JSON.stringify({ size: label.size, elements: {} }), message: "Invalid label JSON schema." },
  ])("$name arriving later shows the import's message and changes nothing", ({ text, message }) => {
    const show = vi.fn();
    const stop = takeHandedLabelFiles(show);
    window.__tarvikLabelFiles = [{ name: "x.json", text }];
    window.dispatchEvent(new Event(LABEL_FILE_EVENT));
    expect(window.alert).toHaveBeenCalledWith(message);
    expect(show).not.toHaveBeenCalled();
    expect(useDesignerStore.getState().elements).toEqual([]);
    stop();
  });

  test("after stop, files wait for the next taker", () => {
    const stop = takeHandedLabelFiles(vi.fn());
    stop();
    window.__tarvikLabelFiles = [{ name: "shelf.json", text: JSON.stringify(label) }];
    window.dispatchEvent(new Event(LABEL_FILE_EVENT));
    expect(window.__tarvikLabelFiles).toHaveLength(1);
  });
});
