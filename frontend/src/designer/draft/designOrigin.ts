import { create } from "zustand";

/** Which saved label the design was opened from ("Edit" in the library); null for any other design. */
export interface DesignOrigin {
  labelId: string | null;
}

export const useDesignOrigin = create<DesignOrigin>()(() => ({ labelId: null }));
