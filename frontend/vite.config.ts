import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import react from "@vitejs/plugin-react";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";

/** Prints the bundle's totals after a build: every file, and the JavaScript the first page loads. */
function bundleFigures(): Plugin {
  return {
    name: "tarvik-bundle-figures",
    apply: "build",
    generateBundle(_options, bundle) {
      let total = 0;
      let totalGzip = 0;
      let initialJs = 0;
      let initialJsGzip = 0;
      for (const item of Object.values(bundle)) {
        const bytes = item.type === "chunk" ? Buffer.from(item.code) : Buffer.from(item.source);
        const gz = gzipSync(bytes).length;
        total += bytes.length;
        totalGzip += gz;
        if (item.type === "chunk" && item.isEntry) {
          initialJs += bytes.length;
          initialJsGzip += gz;
          for (const name of item.imports) {
            const dep = bundle[name];
            if (dep?.type === "chunk") {
              const depBytes = Buffer.from(dep.code);
              initialJs += depBytes.length;
              initialJsGzip += gzipSync(depBytes).length;
            }
          }
        }
      }
      const kb = (n: number) => (n / 1024).toFixed(1);
      this.info(
        `bundle: total ${kb(total)} KB (gzip ${kb(totalGzip)} KB); initial JavaScript ${kb(initialJs)} KB (gzip ${kb(initialJsGzip)} KB)`,
      );
    },
  };
}

export default defineConfig({
  plugins: [react(), bundleFigures()],
  base: "/",
  server: {
    // The canvas draws text in other scripts with the font the host prints it with.
    fs: { allow: [".", fileURLToPath(new URL("../resources/fonts", import.meta.url))] },
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    reportCompressedSize: true,
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./src/test/setup.ts"],
    restoreMocks: true,
  },
});
