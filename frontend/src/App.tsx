import { Navigate, Route, Routes } from "react-router-dom";
import { DashboardPage } from "./pages/dashboard/DashboardPage";
import { DesignerPage } from "./pages/designer/DesignerPage";
import { HistoryPage } from "./pages/history/HistoryPage";
import { PrintersPage } from "./pages/printers/PrintersPage";
import { SettingsPage } from "./pages/settings/SettingsPage";
import { TemplatesPage } from "./pages/templates/TemplatesPage";
import { AppShell } from "./shell/AppShell";
import { NotFound } from "./shell/NotFound";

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
