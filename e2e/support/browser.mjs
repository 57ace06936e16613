// Debian's Chromium driven by playwright-core: no downloaded browser.
import { chromium } from "playwright-core";
import { liveServerCookies } from "./server.mjs";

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
// own local storage. Each new context starts with the access cookies of the
// servers startServe() has running, so that a test can open any path of them
// directly; `{ withoutAccess: true }` gives a context without them.
export async function launchChromium() {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumFlags });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async ({ withoutAccess = false, ...options } = {}) => {
    const context = await newContext(options);
    const cookies = withoutAccess ? [] : liveServerCookies();
    if (cookies.length > 0) await context.addCookies(cookies);
    return context;
  };
  // browser.newPage() makes its own context; route it through the one above.
  browser.newPage = async (options = {}) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.once("close", () => context.close().catch(() => {}));
    return page;
  };
  return browser;
}
