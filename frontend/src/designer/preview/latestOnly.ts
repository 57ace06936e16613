/**
 * Runs asynchronous jobs for one view and hands on only the newest one's
 * outcome: a result that arrives for superseded inputs is dropped. A failure
 * is handed on as null.
 */
export interface LatestOnly<T> {
  /** Starts a job; it may ask whether it is still the newest and give up early. */
  run(job: (isCurrent: () => boolean) => Promise<T>): void;
  /** Drops whatever is still in flight; later results are ignored. */
  dispose(): void;
}

export function latestOnly<T>(deliver: (result: T | null) => void): LatestOnly<T> {
  let newest = 0;
  let disposed = false;
  return {
    run(job) {
      if (disposed) return;
      const ticket = ++newest;
      const isCurrent = () => !disposed && ticket === newest;
      const settle = (result: T | null) => {
        if (isCurrent()) deliver(result);
      };
      let pending: Promise<T>;
      try {
        pending = job(isCurrent);
      } catch {
        pending = Promise.reject(new Error("job failed to start"));
      }
      pending.then(settle, () => settle(null));
    },
    dispose() {
      disposed = true;
    },
  };
}
