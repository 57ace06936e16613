import { ArrowRight, Bookmark, Copy, FileDown, LayoutTemplate, PenLine, Plus, Trash2 } from "lucide-react";
import { SearchBox } from "../../widgets/SearchBox";
import { PillGroup } from "../../widgets/PillGroup";
import { type ReactNode, useState } from "react";
import { useNavigate } from "react-router-dom";
import { downloadText } from "../../widgets/download";
import { savedLabelFileName } from "../../designer/exportImport/labelFile";
import { useDesignerStore } from "../../designer/designerStore";
import { libraryToastText, openCopy, openTemplate } from "../../designer/openLabel";
import { LabelThumbnail } from "../../designer/thumbnail/LabelThumbnail";
import { PageHeading } from "../../shell/PageHeading";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { LABEL_TEMPLATES } from "../../templates/catalogue";
import {
  CATEGORY_PILLS,
  type CategoryFilter,
  type ShownLabel,
  filterSavedLabels,
  filterTemplates,
  showableLabels,
} from "../../templates/libraryFilters";
import { Button } from "../../widgets/Button";
import { PageNotice } from "../../widgets/PageNotice";
import { confirmBox } from "../../widgets/systemBoxes";
import { TEMPLATES_NOTICE_MS, usePageNotice } from "../../widgets/usePageNotice";
import { LibraryCard } from "./LibraryCard";
import "./templates.css";

type Tab = "saved" | "templates";

// A library restored from elsewhere may hold thousands of labels; their cards are
// drawn a page at a time so the window stays quick.
export const LIBRARY_CARDS_AT_ONCE = 60;

export function TemplatesPage() {
  const navigate = useNavigate();
  const [tab, setTab] = useState<Tab>("saved");
  const [category, setCategory] = useState<CategoryFilter>("all");
  const [search, setSearch] = useState("");
  const [notice, showNotice] = usePageNotice(TEMPLATES_NOTICE_MS);
  const [cardLimit, setCardLimit] = useState(LIBRARY_CARDS_AT_ONCE);
  const stored = useSavedLabelStore((s) => s.savedLabels);

  const saved = showableLabels(stored);
  const toDesigner = () => navigate("/designer");

  const exportLabel = (l: ShownLabel) => {
    downloadText(savedLabelFileName(l.name), JSON.stringify(l.label, null, 2));
    showNotice(`Exported "${l.name}"`);
  };
  // Notices of a change appear once it is kept; a failed write is shown by the shell instead.
  const duplicate = async (l: ShownLabel) => {
    const library = useSavedLabelStore.getState();
    if (library.duplicateLabel(l.label.id) && (await library.persisted())) showNotice(`Duplicated "${l.name}"`);
  };
  const remove = async (l: ShownLabel) => {
    if (!confirmBox(`Delete saved label "${l.name}"?`)) return;
    const library = useSavedLabelStore.getState();
    library.deleteLabel(l.label.id);
    if (await library.persisted()) showNotice(`Deleted "${l.name}"`);
  };
  const edit = (l: ShownLabel) => {
    openCopy({ size: l.size, elements: l.elements }, useDesignerStore, { toast: libraryToastText(l.name), origin: l.label.id });
    toDesigner();
  };

  const shownSaved = filterSavedLabels(saved, search);
  const shownTemplates = filterTemplates(LABEL_TEMPLATES, category, search);

  return (
    <div className="page templates-page">
      <PageHeading
        title="Template & Label Library"
        subtitle="Browse pre-built industrial templates or organize your own customized label collection"
        actions={
          <Button size="sm" icon={<Plus size={15} />} onClick={toDesigner}>
            Create in Designer
          </Button>
        }
      />
      <PageNotice text={notice} />

      <div className="library-tabs" role="tablist">
        <button
          type="button"
          role="tab"
          aria-selected={tab === "saved"}
          className={`library-tab ${tab === "saved" ? "library-tab-active" : ""}`}
          onClick={() => setTab("saved")}
        >
          <Bookmark size={16} />
          My Saved Labels
          {/* Every stored entry, as the sidebar counts them, drawable or not. */}
          <span className="library-tab-count">{stored.length}</span>
        </button>
        <button
          type="button"
          role="tab"
          aria-selected={tab === "templates"}
          className={`library-tab ${tab === "templates" ? "library-tab-active" : ""}`}
          onClick={() => setTab("templates")}
        >
          <LayoutTemplate size={16} />
          Preset Templates
          <span className="library-tab-count">{LABEL_TEMPLATES.length}</span>
        </button>
      </div>

      <div className="library-filters">
        {tab === "templates" ? (
          <PillGroup label="Categories" options={CATEGORY_PILLS} value={category} onChange={setCategory} />
        ) : (
          <span className="library-hint">Labels saved from the Designer canvas</span>
        )}
        <SearchBox
          value={search}
          placeholder={tab === "saved" ? "Search saved labels..." : "Search templates..."}
          onChange={setSearch}
        />
      </div>

      {tab === "saved" ? (
        shownSaved.length === 0 ? (
          <div className="library-empty">
            <Bookmark size={44} strokeWidth={1.5} />
            <h2>No saved labels found</h2>
            <p>Save your designs from the Label Designer to build your personal library.</p>
            <Button size="sm" onClick={toDesigner}>
              Design a Label Now
            </Button>
          </div>
        ) : (
          <div className="library-grid" data-testid="saved-label-grid">
            {shownSaved.slice(0, cardLimit).map((l) => (
              <LibraryCard
                key={l.label.id}
                name={l.name}
                description={l.description}
                size={l.size}
                elements={l.elements}
                thumb={<LabelThumbnail size={l.size} elements={l.elements} maxW={180} maxH={90} />}
                actions={
                  <>
                    <IconAction tooltip="Export JSON" icon={<FileDown size={15} />} onClick={() => exportLabel(l)} />
                    <IconAction tooltip="Duplicate" icon={<Copy size={15} />} onClick={() => void duplicate(l)} />
                    <IconAction tooltip="Delete" icon={<Trash2 size={15} />} onClick={() => void remove(l)} />
                    <Button variant="secondary" size="sm" icon={<PenLine size={14} />} onClick={() => edit(l)}>
                      Edit
                    </Button>
                  </>
                }
              />
            ))}
            {shownSaved.length > cardLimit ? (
              <div className="library-more">
                <Button variant="secondary" onClick={() => setCardLimit(cardLimit + LIBRARY_CARDS_AT_ONCE)}>
                  {`Show more (${shownSaved.length - cardLimit} not shown)`}
                </Button>
              </div>
            ) : null}
          </div>
        )
      ) : (
        <div className="library-grid" data-testid="template-grid">
          {shownTemplates.map((t) => (
            <LibraryCard
              key={t.id}
              name={t.name}
              description={t.description}
              size={t.size}
              elements={t.elements}
              thumb={<LabelThumbnail size={t.size} elements={t.elements} maxW={190} maxH={90} />}
              actions={
                <Button
                  variant="secondary"
                  size="sm"
                  className="library-use"
                  onClick={() => {
                    openTemplate(t);
                    toDesigner();
                  }}
                >
                  Use Template
                  <ArrowRight size={14} />
                </Button>
              }
            />
          ))}
        </div>
      )}
    </div>
  );
}

function IconAction({ tooltip, icon, onClick }: { tooltip: string; icon: ReactNode; onClick: () => void }) {
  return (
    <Button variant="ghost" size="sm" className="library-icon-action" tooltip={tooltip} aria-label={tooltip} onClick={onClick}>
      {icon}
    </Button>
  );
}
