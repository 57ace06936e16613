import { createContext, useContext, useEffect, useState } from "react";
import { PRESSES } from "./currentHitGraph";

const RELEASES = ["pointerup", "pointercancel", "mouseup", "touchend", "touchcancel"] as const;

/**
 * Whether a pointer is held on the page. While one is (a drag, a handle pulled) no element
 * changes between its stand-in and its printed drawing: that puts a new node in the old
 * one's place and the gesture would lose it.
 */
export interface PointerHold {
  isHeld: () => boolean;
  /** Runs `run` just after the release; the answer takes it back. */
  afterRelease: (run: () => void) => () => void;
}

interface ListenedHold extends PointerHold {
  /** Follows presses and releases on `target` until the answer is called. */
  listen: (target: Document) => () => void;
}

function createPointerHold(): ListenedHold {
  let held = false;
  const waiting = new Set<() => void>();
  return {
    isHeld: () => held,
    afterRelease: (run) => {
      waiting.add(run);
      return () => waiting.delete(run);
    },
    listen: (target) => {
      const press = () => (held = true);
      let timer: ReturnType<typeof setTimeout> | undefined;
      // After the gesture's own handlers of this release (its drag or transform end) have run.
      const release = () => {
        timer = setTimeout(() => {
          held = false;
          const due = [...waiting];
          waiting.clear();
          for (const run of due) run();
        }, 0);
      };
      for (const type of PRESSES) target.addEventListener(type, press, true);
      for (const type of RELEASES) target.addEventListener(type, release, true);
      return () => {
        for (const type of PRESSES) target.removeEventListener(type, press, true);
        for (const type of RELEASES) target.removeEventListener(type, release, true);
        clearTimeout(timer);
        held = false;
      };
    },
  };
}

/** The canvas's hold: it follows the page's presses from mount to unmount. */
export function usePointerHold(): PointerHold {
  const [hold] = useState(createPointerHold);
  useEffect(() => hold.listen(document), [hold]);
  return hold;
}

export const PointerHoldContext = createContext<PointerHold | null>(null);

/** The hold of the canvas around; null outside one, where nothing waits for a release. */
export const useHeldPointer = (): PointerHold | null => useContext(PointerHoldContext);
