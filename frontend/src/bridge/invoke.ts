// The one place that touches the host's global `invoke`.

type HostInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

function hostInvoke(): HostInvoke | undefined {
  const candidate = (globalThis as { invoke?: unknown }).invoke;
  return typeof candidate === "function" ? (candidate as HostInvoke) : undefined;
}

/** True when the page runs without the native host (a plain browser preview). */
export function isWebPreview(): boolean {
  return hostInvoke() === undefined;
}

export const MISSING_BRIDGE_TEXT = "The desktop host bridge is not available in web preview";

/** Calls a host command; rejects with the host's error text (always a string). */
export async function callHost<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const invoke = hostInvoke();
  if (!invoke) throw MISSING_BRIDGE_TEXT;
  try {
    return (await invoke(command, args)) as T;
  } catch (error) {
    throw errorText(error);
  }
}

/** The text of a rejection, whatever shape it arrived in. */
export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}
