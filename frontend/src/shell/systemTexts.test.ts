import { describe, expect, it } from "vitest";
import { systemOfFolder } from "../stores/storage";
import { systemTexts } from "./systemTexts";

describe("texts that name the system", () => {
  it.each([
    ["/home/me/.local/share/tarvik-print/data", "linux"],
    ["C:\\Users\\me\\AppData\\Roaming\\Tarvik Print\\data", "windows"],
    ["Z:/home/me", "windows"],
    [undefined, "unknown"],
  ] as const)("a data folder of %j is on %s", (folder, system) => {
    expect(systemOfFolder(folder)).toBe(system);
  });

  it("Linux speaks of CUPS and never of another system; Windows and a preview keep the original words", () => {
    const linux = Object.values(systemTexts("linux")).join(" ");
    expect(linux).not.toMatch(/Windows|macOS|OneNote/);
    expect(systemTexts("linux").spoolerQueue).toBe("System print queue (CUPS)");
    expect(systemTexts("linux").driverInstallerDescription).toBe("Install the printer's CUPS driver");
    for (const system of ["windows", "unknown"] as const) {
      expect(systemTexts(system).spoolerQueue).toBe("Windows Spooler Queue");
      expect(systemTexts(system).driverInstallerDescription).toBe("Install native Windows/macOS high-speed print driver");
    }
  });
});
