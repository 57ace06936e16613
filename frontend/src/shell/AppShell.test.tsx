import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { describe, expect, it, vi } from "vitest";
import { App } from "../App";
import { useJobHistoryStore } from "../stores/jobHistoryStore";
import { usePrinterStore } from "../stores/printerStore";
import { useSavedLabelStore } from "../stores/savedLabelStore";
import { device, fakeHost, settle } from "../test/fakeHost";
import { AppShell } from "./AppShell";
import { isLinkActive } from "./routes";

function renderAt(path: string, extraRoutes?: React.ReactNode) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      {extraRoutes ? (
        <Routes>
          <Route element={<AppShell />}>{extraRoutes}</Route>
        </Routes>
      ) : (
        <App />
      )}
    </MemoryRouter>,
  );
}

const nav = () => screen.getByRole("navigation", { name: "Main" });

describe("active link rule", () => {
  it.each([
    ["/", "/", true],
    ["/", "/designer", false],
    ["/printers", "/printers", true],
    ["/printers", "/printers/usb", true],
    ["/printers", "/printersx", false],
    ["/history", "/printers", false],
  ])("link %s on path %s", (link, path, active) => {
    expect(isLinkActive(link, path)).toBe(active);
  });
});

describe("sidebar", () => {
  it("lists the sections and links in order and marks the current page", () => {
    useSavedLabelStore.setState({ savedLabels: [] });
    useJobHistoryStore.setState({ jobs: [] });
    renderAt("/printers");
    const sidebar = nav();
    expect(within(sidebar).getAllByRole("link").map((a) => a.textContent)).toEqual([
      "Dashboard", "Label Designer", "Templates & Library", "Print History", "Printers & Hardware", "Settings",
    ]);
    expect(["STUDIO", "OPERATIONS", "SYSTEM"].map((t) => within(sidebar).getByText(t))).toHaveLength(3);
    expect(within(sidebar).getByRole("link", { name: "Printers & Hardware" })).toHaveAttribute("aria-current", "page");
    expect(within(sidebar).getByRole("link", { name: "Dashboard" })).not.toHaveAttribute("aria-current");
  });

  it.each([
    [0, 0, "Templates & Library", "Print History"],
    [3, 100, "Templates & Library3", "Print History100"],
  ])("badges with %i saved labels and %i history entries", (labels, jobs, templatesLink, historyLink) => {
    useSavedLabelStore.setState({ savedLabels: Array.from({ length: labels }, (_, i) => ({ id: `l${i}` }) as never) });
    useJobHistoryStore.setState({ jobs: Array.from({ length: jobs }, (_, i) => ({ id: `j${i}` }) as never) });
    renderAt("/settings");
    const texts = within(nav()).getAllByRole("link").map((a) => a.textContent);
    expect(texts[2]).toBe(templatesLink);
    expect(texts[3]).toBe(historyLink);
  });

  it.each([
    ["tcp", "TCP Network", true],
    ["spooler", "Direct Driver", true],
    ["serial", "Bluetooth SPP", true],
    ["bluetooth", "Bluetooth SPP", true],
    [undefined, "Bluetooth SPP", true],
    ["tcp", "TCP Network", false],
    ["serial", "Bluetooth SPP", false],
  ])("printer card for a %s device: not checked until the shell's probe answers, then what it found; then after a disconnect", async (deviceType, kind, reachable) => {
    fakeHost({ probe_printer_connection: () => ({ reachable, jobCount: 0, statusText: "", error: reachable ? null : "Connection refused" }), get_printer_queue: () => [] }).install();
    const connected = device({ id: "d", name: "Dock Printer" });
    if (deviceType === undefined) delete (connected as Partial<typeof connected>).deviceType;
    else connected.deviceType = deviceType;
    usePrinterStore.setState({ connectedDevice: connected, diagnostic: null, diagnosticFor: null });
    renderAt("/settings");
    const card = screen.getByTitle("Click to configure thermal printer connection");
    expect(card).toHaveTextContent(`Dock Printer${kind} • Not checked yet`);
    await act(settle);
    expect(card).toHaveTextContent(`Dock Printer${kind} • ${reachable ? "Ready" : "Offline"}`);
    act(() => usePrinterStore.getState().disconnect());
    expect(card).toHaveTextContent("No printer connectedClick to connect");
    await act(settle);
  });

  it("the web-site link opens outside without a referrer", () => {
    renderAt("/settings");
    const link = screen.getByTitle("Visit Tarvik Official Website");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noreferrer");
    expect(link.getAttribute("href")).toMatch(/^https:\/\//);
  });

  it("the printer card opens the connection dialog, which scans", async () => {
    const host = fakeHost({ list_printer_devices: () => [] }).install();
    usePrinterStore.setState({ connectedDevice: null, discoveredDevices: [] });
    renderAt("/settings");
    expect(screen.queryByRole("dialog")).toBeNull();
    await userEvent.click(screen.getByTitle("Click to configure thermal printer connection"));
    expect(screen.getByRole("dialog", { name: "Connect Thermal Printer" })).toBeInTheDocument();
    await act(settle);
    expect(host.commands()).toEqual(["list_printer_devices"]);
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the shell's own parts under a guard", () => {
  it("a sidebar that fails to draw leaves Reload Studio reachable and the page working", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    fakeHost({ probe_printer_connection: () => ({ reachable: true, jobCount: 0, statusText: "", error: null }), get_printer_queue: () => [] }).install();
    // A record that slipped past every check: its name cannot be drawn.
    usePrinterStore.setState({ connectedDevice: device({ id: "d", name: { text: "Dock" } as never }) });
    renderAt("/settings");
    expect(screen.getByText("Something went wrong in this view")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Reload Studio" })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole("main")).toHaveTextContent("Settings"));
    expect(log).toHaveBeenCalled();
    await act(settle);
    act(() => usePrinterStore.setState({ connectedDevice: null }));
    log.mockRestore();
  });
});

describe("routes and the error guard", () => {
  it.each([
    ["/nowhere", "Not Found"],
    ["/settings", "Settings"],
    ["/history", "Print History & Queue"],
    ["/templates", "Template & Label Library"],
  ])("%s shows %s inside the shell", async (path, text) => {
    renderAt(path);
    // Pages other than the start page load on first use.
    await waitFor(() => expect(screen.getByRole("main")).toHaveTextContent(text), { timeout: 10000 });
    expect(nav()).toBeInTheDocument();
  });

  it("replaces a failing page, logs it, and Try Again draws it again", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => undefined);
    let broken = true;
    function Fragile() {
      if (broken) throw new Error("bad element record");
      return <h1>Fixed page</h1>;
    }
    renderAt("/fragile", <Route path="/fragile" element={<Fragile />} />);
    const main = screen.getByRole("main");
    expect(within(main).getByText("Something went wrong in this view")).toBeInTheDocument();
    expect(
      within(main).getByText(
        "An unexpected error occurred while rendering. Your hardware connections and saved templates are safe.",
      ),
    ).toBeInTheDocument();
    expect(within(main).getByText("bad element record")).toBeInTheDocument();
    expect(within(main).getByRole("button", { name: "Reload Studio" })).toBeInTheDocument();
    expect(log.mock.calls.some((c) => c[0] === "Tarvik Desktop Uncaught Component Error:" && c[1] instanceof Error)).toBe(true);
    expect(nav()).toBeInTheDocument();

    broken = false;
    await userEvent.click(within(main).getByRole("button", { name: "Try Again" }));
    expect(within(main).getByText("Fixed page")).toBeInTheDocument();
  });
});
