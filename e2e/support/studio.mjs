// One served studio and one browser for a test file:
//   const studio = await openStudio();
//   const page = await studio.newPage("/");   // fresh context, fresh stored data
//   await studio.close();
import { launchChromium } from "./browser.mjs";
import { startServe } from "./server.mjs";
import { clearStored } from "./storedData.mjs";

export async function openStudio(serveOptions = {}) {
  const server = await startServe(serveOptions);
  let browser;
  try {
    browser = await launchChromium();
  } catch (error) {
    await server.stop();
    throw error;
  }
  return {
    server,
    browser,
    async newPage(path = "/") {
      // The host keeps the data in files now, shared by every context: each page
      // starts from nothing, as a fresh browser profile once did.
      await clearStored(server);
      const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
      const page = await context.newPage();
      await page.goto(new URL(path, server.url).href);
      return page;
    },
    async close() {
      await browser.close();
      await server.stop();
    },
  };
}

// Moves inside the application, as the sidebar does: the designer's label lives in memory.
export const goTo = (page, linkName) =>
  page.getByRole("navigation", { name: "Main" }).getByRole("link", { name: linkName }).click();
