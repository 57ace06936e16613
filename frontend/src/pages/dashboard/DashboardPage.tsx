import { ArrowRight, FileText, Layers, Plus, Settings } from "lucide-react";
import { SearchBox } from "../../widgets/SearchBox";
import { PillGroup } from "../../widgets/PillGroup";
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { PrinterConnectionDialog } from "../../connection/PrinterConnectionDialog";
import { useDrawingDpi } from "../../designer/canvas/drawingDpi";
import { openBlank, openTemplate } from "../../designer/openLabel";
import { LABEL_SIZE_PRESETS } from "../../labels/presets";
import type { LabelSize } from "../../labels/types";
import { PageHeading } from "../../shell/PageHeading";
import { usePrinterStore } from "../../stores/printerStore";
import { LABEL_TEMPLATES, type LabelTemplate } from "../../templates/catalogue";
import { Badge } from "../../widgets/Badge";
import { Banner } from "../../widgets/Banner";
import { Button } from "../../widgets/Button";
import { type CategoryFilter, filterTemplates } from "../../templates/libraryFilters";
import { TEMPLATE_CATEGORIES, sizeCaption } from "./catalogueFilter";
import { greetingFor } from "./greeting";
import { PrinterStatusCard } from "./PrinterStatusCard";
import { LabelThumbnail } from "../../designer/thumbnail/LabelThumbnail";
import "./dashboard.css";

const FIRST_PRESET = LABEL_SIZE_PRESETS[0];
const BLANK_PRESETS = LABEL_SIZE_PRESETS.filter((p) => p.name !== "Custom");

export function DashboardPage({ templates = LABEL_TEMPLATES }: { templates?: readonly LabelTemplate[] }) {
  const navigate = useNavigate();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [category, setCategory] = useState<CategoryFilter>("all");
  const [search, setSearch] = useState("");
  const catalogueRef = useRef<HTMLElement>(null);
  // The connected printer's resolution, as the designer draws at it.
  const dpi = useDrawingDpi();

  const lastError = usePrinterStore((s) => s.lastError);
  const lastSuccess = usePrinterStore((s) => s.lastSuccessMessage);
  const { clearError, clearSuccessMessage } = usePrinterStore.getState();

  useEffect(() => {
    void usePrinterStore.getState().scanDevices();
  }, []);

  const newBlank = (size: LabelSize) => {
    openBlank(size);
    navigate("/designer");
  };
  const openTemplateCard = (template: LabelTemplate) => {
    openTemplate(template);
    navigate("/designer");
  };

  const shown = filterTemplates(templates, category, search);

  return (
    <div className="page dashboard-page">
      <PageHeading
        title={greetingFor(new Date().getHours())}
        subtitle="Tarvik Print Studio • Universal thermal label & receipt printing"
        actions={
          <>
            <Button variant="secondary" icon={<Settings size={16} />} onClick={() => setDialogOpen(true)}>
              Configure Ports
            </Button>
            <Button icon={<Plus size={16} />} onClick={() => newBlank(FIRST_PRESET)}>
              New Blank Label
            </Button>
          </>
        }
      />

      {lastError ? <Banner kind="error" text={lastError} onClose={clearError} /> : null}
      {lastSuccess ? <Banner kind="success" text={lastSuccess} onClose={clearSuccessMessage} /> : null}

      <PrinterStatusCard onOpenDialog={() => setDialogOpen(true)} />

      <section className="dash-section" aria-label="New">
        <div className="dash-section-head">
          <h2 className="dash-heading">New</h2>
          <button
            type="button"
            className="link-button"
            onClick={() => catalogueRef.current?.scrollIntoView({ behavior: "smooth", block: "start" })}
          >
            More templates
            <ArrowRight size={14} />
          </button>
        </div>
        <div className="new-row">
          <button
            type="button"
            className="new-card"
            title="Create a new label from scratch"
            onClick={() => newBlank(FIRST_PRESET)}
          >
            <span className="new-card-preview">
              <span className="blank-paper">
                <Plus size={22} />
              </span>
            </span>
            <span className="new-card-name">Blank Label</span>
            <span className="new-card-caption">{sizeCaption(FIRST_PRESET.name)}</span>
          </button>
          {templates.slice(0, 4).map((t) => (
            <button
              key={t.id}
              type="button"
              className="new-card"
              title={`Open ${t.name}`}
              data-template-id={t.id}
              onClick={() => openTemplateCard(t)}
            >
              <span className="new-card-preview">
                <LabelThumbnail size={t.size} elements={t.elements} maxW={145} maxH={80} />
              </span>
              <span className="new-card-name">{t.name}</span>
              <span className="new-card-caption">{sizeCaption(t.size.name)}</span>
            </button>
          ))}
        </div>
      </section>

      <section className="dash-section" aria-label="Template catalogue" ref={catalogueRef}>
        <div className="catalogue-filters">
          <PillGroup label="Template categories" options={TEMPLATE_CATEGORIES} value={category} onChange={setCategory} />
          <SearchBox placeholder="Search for a template..." value={search} onChange={setSearch} />
        </div>
        <div className="catalogue-grid" data-testid="template-catalogue">
          {shown.map((t) => (
            <article key={t.id} className="catalogue-card" data-template-id={t.id}>
              <div className="catalogue-card-preview">
                <LabelThumbnail size={t.size} elements={t.elements} maxW={210} maxH={94} />
              </div>
              <div className="catalogue-card-title">
                <h3>{t.name}</h3>
                <Badge>{sizeCaption(t.size.name)}</Badge>
              </div>
              <p className="catalogue-card-description">{t.description}</p>
              <div className="catalogue-card-footer">
                <span className="element-count">
                  <Layers size={14} />
                  {t.elements.length} elements
                </span>
                <Button size="sm" onClick={() => openTemplateCard(t)}>
                  Customize & Print
                  <ArrowRight size={14} />
                </Button>
              </div>
            </article>
          ))}
        </div>
      </section>

      <section className="dash-section" aria-label="Blank Canvas Presets">
        <h2 className="dash-heading">Blank Canvas Presets</h2>
        <div className="preset-grid">
          {BLANK_PRESETS.map((p) => (
            <button key={p.name} type="button" className="preset-button" onClick={() => newBlank(p)}>
              <FileText size={18} className="preset-icon" />
              <span className="preset-text">
                <span className="preset-name">{p.name}</span>
                <span className="preset-size">{`${p.width} × ${p.height} mm (${dpi} DPI)`}</span>
              </span>
            </button>
          ))}
        </div>
      </section>

      <PrinterConnectionDialog open={dialogOpen} onClose={() => setDialogOpen(false)} />
    </div>
  );
}
