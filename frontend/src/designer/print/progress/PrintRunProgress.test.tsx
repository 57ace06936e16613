import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, test } from "vitest";
import { usePrinterStore } from "../../../stores/printerStore";
import { fakeHost, settle } from "../../../test/fakeHost";
import { RunProgressBar } from "../../../shell/RunProgressBar";
import { PrintRunProgress } from "./PrintRunProgress";

const progress = {
  jobId: "run-1",
  started: true,
  labelsSent: 340,
  labelsTotal: 1000,
  bytesSent: 374_000,
  bytesTotal: 1_100_000,
  bytesPerSecond: 1000,
  secondsLeft: 363,
  cancelling: false,
};

beforeEach(() => {
  usePrinterStore.setState({ activeRun: null });
});

describe("the print under way", () => {
  test("nothing shows without a run", () => {
    const { container } = render(
      <>
        <PrintRunProgress />
        <RunProgressBar />
      </>,
    );
    expect(container).toBeEmptyDOMElement();
  });

  test("the dialog shows the count, the time left and the bar; Cancel asks the host to stop that run and turns off", async () => {
    const host = fakeHost({ cancel_print: () => true }).install();
    usePrinterStore.setState({ activeRun: { jobId: "run-1", deviceName: "Bench", progress } });
    render(<PrintRunProgress />);
    expect(screen.getByRole("status")).toHaveTextContent("Printing 340 of 1 000 labels · about 6 min left");
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "34");
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await act(settle);
    expect(host.argsOf("cancel_print")).toEqual([{ jobId: "run-1" }]);
    expect(screen.getByRole("status")).toHaveTextContent("Printing 340 of 1 000 labels · cancelling…");
    expect(screen.getByRole("button", { name: "Cancel" })).toBeDisabled();
  });

  test("the printer card's bar carries the same count", () => {
    usePrinterStore.setState({ activeRun: { jobId: "run-1", deviceName: "Bench", progress: { ...progress, labelsSent: 500 } } });
    render(<RunProgressBar />);
    const bar = screen.getByRole("progressbar", { name: "Printing 500 of 1 000 labels · about 6 min left" });
    expect(bar).toHaveAttribute("aria-valuenow", "50");
  });
});
