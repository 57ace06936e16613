// Debian's Chromium driven by playwright-core: no downloaded browser.
import { chromium } from "playwright-core";

export const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";

export const chromiumFlags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// playwright gives every launch a fresh profile folder (its own --user-data-dir,
// removed at close); each browser.newContext() is a further clean slate with its
// own local storage.
export async function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath, args: chromiumFlags });
}
