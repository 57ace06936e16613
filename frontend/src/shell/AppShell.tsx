import { useState } from "react";
import { Outlet, useLocation } from "react-router-dom";
import { PrinterConnectionDialog } from "../connection/PrinterConnectionDialog";
import { Sidebar } from "./Sidebar";
import { ViewErrorGuard } from "./ViewErrorGuard";
import "./shell.css";

export function AppShell() {
  const [dialogOpen, setDialogOpen] = useState(false);
  const { pathname } = useLocation();
  return (
    <div className="app-shell">
      <Sidebar onOpenPrinterDialog={() => setDialogOpen(true)} />
      <main className="main-area">
        {/* A failed page is forgotten when the user moves to another one. */}
        <ViewErrorGuard key={pathname}>
          <Outlet />
        </ViewErrorGuard>
      </main>
      <PrinterConnectionDialog open={dialogOpen} onClose={() => setDialogOpen(false)} />
    </div>
  );
}
