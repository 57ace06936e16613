import { Suspense, useEffect, useState } from "react";
import { Outlet, useLocation, useNavigate } from "react-router-dom";
import { PrinterConnectionDialog } from "../connection/PrinterConnectionDialog";
import { takeHandedLabelFiles } from "../designer/openFile/labelFileHandover";
import { Sidebar } from "./Sidebar";
import { StorageProblems } from "./StorageProblems";
import { ViewErrorGuard } from "./ViewErrorGuard";
import "./shell.css";

export function AppShell() {
  const [dialogOpen, setDialogOpen] = useState(false);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  // A label file handed over by the desktop opens in the designer, which shows its toast with "Undo".
  useEffect(() => takeHandedLabelFiles(() => navigate("/designer")), [navigate]);
  return (
    <div className="app-shell">
      {/* The shell's own parts are guarded too: a failure there must leave "Reload
          Studio" within reach instead of a blank window. */}
      <div className="shell-part">
        <ViewErrorGuard>
          <Sidebar onOpenPrinterDialog={() => setDialogOpen(true)} />
        </ViewErrorGuard>
      </div>
      <main className="main-area">
        <StorageProblems />
        {/* A failed page is forgotten when the user moves to another one. */}
        <ViewErrorGuard key={pathname}>
          <Suspense fallback={null}>
            <Outlet />
          </Suspense>
        </ViewErrorGuard>
      </main>
      <ViewErrorGuard>
        <PrinterConnectionDialog open={dialogOpen} onClose={() => setDialogOpen(false)} />
      </ViewErrorGuard>
    </div>
  );
}
