import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router-dom";
import { loadStoredData } from "./stores/storage";
import "./styles/theme.css";
// The interface's fallback face, shipped so it is there on every machine: the
// weights the interface uses, Latin only (the other subsets would only add files).
import "@fontsource/work-sans/latin-300.css";
import "@fontsource/work-sans/latin-400.css";
import "@fontsource/work-sans/latin-500.css";
import "@fontsource/work-sans/latin-600.css";
import "@fontsource/work-sans/latin-700.css";
// The italics the host draws Work Sans text in, so the canvas shows the same shapes.
import "@fontsource/work-sans/latin-400-italic.css";
import "@fontsource/work-sans/latin-700-italic.css";

// The stores read their memory when their modules load, so every key is read
// from the host before the first of them is imported.
async function start() {
  await loadStoredData();
  // The label being designed comes back before the first page draws.
  const { startDraftKeeping } = await import("./designer/draft/draftKeeping");
  startDraftKeeping();
  const { App } = await import("./App");
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <BrowserRouter>
        <App />
      </BrowserRouter>
    </StrictMode>,
  );
}

void start();
