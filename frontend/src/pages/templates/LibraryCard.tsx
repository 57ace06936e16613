import { Layers } from "lucide-react";
import type { ReactNode } from "react";
import type { LabelElement, LabelSize } from "../../labels/types";
import { sizeBadgeOf } from "../../templates/libraryFilters";

export interface LibraryCardProps {
  name: string;
  description?: string;
  size: LabelSize;
  elements: LabelElement[];
  thumb: ReactNode;
  actions: ReactNode;
}

/** One card of the library page: preview, title with size badge, description, element count and actions. */
export function LibraryCard({ name, description, size, elements, thumb, actions }: LibraryCardProps) {
  return (
    <article className="card library-card" aria-label={name}>
      <div className="library-card-preview">{thumb}</div>
      <div className="library-card-body">
        <div className="library-card-title-row">
          <h3 className="library-card-title">{name}</h3>
          <span className="library-size-badge">{sizeBadgeOf(size)}</span>
        </div>
        {description ? <p className="library-card-description">{description}</p> : null}
      </div>
      <footer className="library-card-footer">
        <span className="library-card-count">
          <Layers size={14} />
          {elements.length} elements
        </span>
        <span className="library-card-actions">{actions}</span>
      </footer>
    </article>
  );
}
