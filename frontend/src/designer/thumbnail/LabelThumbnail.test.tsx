import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { LabelElement } from "../../labels/types";
import { fakeHost, settle } from "../../test/fakeHost";
import { LabelThumbnail } from "./LabelThumbnail";
import { forgetThumbnailDots } from "./useThumbnailDots";

const size = { name: "58×40mm (Retail / Barcode)", width: 58, height: 40 };
const elements = [{ id: "t", type: "text", x: 4, y: 4, content: "Price", fontSize: "3", bold: false, width: 40, height: 8 }] as LabelElement[];

afterEach(forgetThumbnailDots);

describe("LabelThumbnail", () => {
  it("shows the dots the host prints, in the thumbnail's frame, asking once for the same label", async () => {
    const host = fakeHost({ render_document: () => ({ png: "UE5H", width: 464, height: 320, copies: 1, diagnostics: [] }) }).install();
    // The same label on two cards of a page, in two frames.
    const first = render(
      <>
        <LabelThumbnail size={size} elements={elements} maxW={190} maxH={90} />
        <LabelThumbnail size={size} elements={elements} maxW={145} maxH={80} />
      </>,
    );
    // The sketch while the host draws.
    expect(screen.getAllByRole("img", { name: "Label preview" }).map((e) => e.tagName)).toEqual(["svg", "svg"]);
    await act(settle);
    const imgs = screen.getAllByRole("img", { name: "Label preview" });
    expect(imgs.map((img) => [img.tagName, img.getAttribute("src"), img.getAttribute("width"), img.getAttribute("height")])).toEqual([
      ["IMG", "data:image/png;base64,UE5H", "131", "90"],
      ["IMG", "data:image/png;base64,UE5H", "116", "80"],
    ]);
    expect(host.argsOf("render_document")).toEqual([{ document: { size, elements }, options: null }]);

    // A card that comes back shows its dots at once, without asking again.
    first.unmount();
    render(<LabelThumbnail size={size} elements={elements} maxW={190} maxH={90} />);
    expect(screen.getByRole("img", { name: "Label preview" }).tagName).toBe("IMG");
    expect(host.commands()).toEqual(["render_document"]);
  });

  it.each([
    ["without a host", () => undefined],
    [
      "when the host cannot draw the label",
      () =>
        fakeHost({
          render_document: () => {
            throw "The label could not be rendered";
          },
        }).install(),
    ],
  ])("%s, shows the sketch", async (_name, install) => {
    install();
    render(<LabelThumbnail size={size} elements={elements} maxW={190} maxH={90} />);
    await act(settle);
    const sketch = screen.getByRole("img", { name: "Label preview" });
    expect(sketch.tagName).toBe("svg");
    expect(sketch.querySelector("text")?.textContent).toBe("Price");
  });
});
