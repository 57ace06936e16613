import { lazy } from "react";
import { Navigate, Route, Routes } from "react-router-dom";
import { DashboardPage } from "./pages/dashboard/DashboardPage";
import { AppShell } from "./shell/AppShell";
import { NotFound } from "./shell/NotFound";

// The start page comes with the first script; the others load when first opened,
// which keeps the window's memory at start-up down.
const DesignerPage = lazy(() => import("./pages/designer/DesignerPage").then((m) => ({ default: m.DesignerPage })));
const HistoryPage = lazy(() => import("./pages/history/HistoryPage").then((m) => ({ default: m.HistoryPage })));
const PrintersPage = lazy(() => import("./pages/printers/PrintersPage").then((m) => ({ default: m.PrintersPage })));
const SettingsPage = lazy(() => import("./pages/settings/SettingsPage").then((m) => ({ default: m.SettingsPage })));
const TemplatesPage = lazy(() => import("./pages/templates/TemplatesPage").then((m) => ({ default: m.TemplatesPage })));

export function App() {
  return (
    <Routes>
      <Route element={<AppShell />}>
        <Route path="/" element={<DashboardPage />} />
        <Route path="/designer" element={<DesignerPage />} />
        <Route path="/templates" element={<TemplatesPage />} />
        <Route path="/history" element={<HistoryPage />} />
        <Route path="/printers" element={<PrintersPage />} />
        <Route path="/settings" element={<SettingsPage />} />
        {/* The window opens on "index.html"; that is the start page. */}
        <Route path="/index.html" element={<Navigate to="/" replace />} />
        <Route path="*" element={<NotFound />} />
      </Route>
    </Routes>
  );
}
