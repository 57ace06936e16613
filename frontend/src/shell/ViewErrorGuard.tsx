import { AlertTriangle, RotateCcw } from "lucide-react";
import { Component, type ErrorInfo, type ReactNode } from "react";
import { Button } from "../widgets/Button";

interface GuardState {
  error: unknown;
  failed: boolean;
}

/** Keeps a page that fails to draw from taking the sidebar and dialogs down with it. */
export class ViewErrorGuard extends Component<{ children: ReactNode }, GuardState> {
  state: GuardState = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): GuardState {
    return { error, failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("Tarvik Desktop Uncaught Component Error:", error, info.componentStack);
  }

  private retry = () => this.setState({ error: null, failed: false });

  private reload = () => {
    this.setState({ error: null, failed: false });
    window.location.reload();
  };

  render() {
    if (!this.state.failed) return this.props.children;
    const message = this.state.error instanceof Error ? this.state.error.message : "";
    return (
      <div className="error-guard" role="alert">
        <div className="error-guard-icon">
          <AlertTriangle size={28} />
        </div>
        <h2>Something went wrong in this view</h2>
        <p>An unexpected error occurred while rendering. Your hardware connections and saved templates are safe.</p>
        {message ? <pre className="error-guard-message">{message}</pre> : null}
        <div className="error-guard-actions">
          <Button variant="secondary" icon={<RotateCcw size={16} />} onClick={this.retry}>
            Try Again
          </Button>
          <Button variant="primary" onClick={this.reload}>
            Reload Studio
          </Button>
        </div>
      </div>
    );
  }
}
