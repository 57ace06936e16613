import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it } from "vitest";
import { Button } from "./Button";
import { Modal } from "./Modal";

function Harness() {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <Modal open={open} onClose={() => setOpen(false)} title="Title" description="Words" footer={<Button>Ok</Button>}>
        <input aria-label="Field" />
      </Modal>
    </>
  );
}

describe("Modal", () => {
  it.each([
    ["the Close button", async () => userEvent.click(screen.getByRole("button", { name: "Close" }))],
    ["Escape", async () => userEvent.keyboard("{Escape}")],
    ["a press outside", async () => userEvent.pointer({ keys: "[MouseLeft]", target: document.querySelector(".modal-overlay")! })],
  ])("closes on %s", async (_name, act) => {
    render(<Harness />);
    expect(screen.getByRole("dialog", { name: "Title" })).toHaveAccessibleDescription("Words");
    await act();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("keeps focus inside while open", async () => {
    render(<Harness />);
    const dialog = screen.getByRole("dialog");
    for (let i = 0; i < 5; i++) {
      await userEvent.tab();
      expect(dialog.contains(document.activeElement)).toBe(true);
    }
  });
});

describe("Button", () => {
  it("ignores clicks when disabled and shows its tooltip", async () => {
    let clicks = 0;
    render(
      <Button disabled tooltip="Tip" variant="destructive" size="lg" onClick={() => clicks++}>
        Go
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Go" });
    await userEvent.click(button);
    expect(clicks).toBe(0);
    expect(button).toHaveAttribute("title", "Tip");
    expect(button).toHaveClass("btn-destructive", "btn-lg");
  });
});

describe("Modal width", () => {
  it.each([
    [undefined, "560px"],
    [460, "460px"],
    [780, "780px"],
  ])("owner cap %s gives %s", (maxWidth, want) => {
    render(
      <Modal open onClose={() => undefined} title="T" maxWidth={maxWidth}>
        body
      </Modal>,
    );
    expect(screen.getByRole("dialog").style.getPropertyValue("--modal-max-width")).toBe(want);
  });
});
