import { systemTexts } from "../../shell/systemTexts";
import {
  Bluetooth,
  CheckCircle2,
  ChevronRight,
  Download,
  ExternalLink,
  Gauge,
  Globe,
  HelpCircle,
  Info,
  Play,
  Printer,
  RotateCcw,
  Scissors,
  Upload,
  Volume2,
  Wifi,
  Wrench,
  Ruler,
} from "lucide-react";
import { type ChangeEvent, useRef } from "react";
import { SITE_DOMAIN, SITE_URL } from "../../shell/site";
import { NetworkForm } from "../../connection/NetworkForm";
import { PageHeading } from "../../shell/PageHeading";
import { usePrinterStore } from "../../stores/printerStore";
import { useSavedLabelStore } from "../../stores/savedLabelStore";
import { type AppSettings, useSettingsStore } from "../../stores/settingsStore";
import { Badge } from "../../widgets/Badge";
import { Button } from "../../widgets/Button";
import { PillGroup } from "../../widgets/PillGroup";
import { confirmBox, messageBox } from "../../widgets/systemBoxes";
import { SETTINGS_NOTICE_MS, usePageNotice } from "../../widgets/usePageNotice";
import { type PartOutcome, backupFileName, backupText, notABackupText, planRestore, restoreMessage } from "./backup";
import { downloadText } from "../../widgets/download";
import { baudSelectOptions, parseBaudChoice, parseDensity } from "./settingChoices";
import { SettingRow, SettingSection, Switch } from "./SettingRow";
import "../../widgets/widgets.css";
import "./settings.css";

const PAPER_WIDTHS: { value: AppSettings["paperWidth"]; text: string }[] = [
  { value: "58mm", text: "58mm" },
  { value: "80mm", text: "80mm" },
  { value: "100mm", text: '100mm (4")' },
];

export function SettingsPage() {
  const settings = useSettingsStore();
  const device = usePrinterStore((s) => s.connectedDevice);
  const baudRate = usePrinterStore((s) => s.baudRate);
  const isPrinting = usePrinterStore((s) => s.isPrinting);
  const labelCount = useSavedLabelStore((s) => s.savedLabels.length);
  const [notice, showNotice] = usePageNotice(SETTINGS_NOTICE_MS);
  const fileInput = useRef<HTMLInputElement>(null);

  // Notices of a change appear once it is kept; a failed write is shown by the shell instead.
  const chooseBaud = async (value: string) => {
    const rate = parseBaudChoice(value);
    const printer = usePrinterStore.getState();
    printer.setBaudRate(rate);
    settings.updateSettings({ baudRate: rate });
    const [printerKept, settingsKept] = await Promise.all([printer.persisted(), useSettingsStore.getState().persisted()]);
    if (printerKept && settingsKept) showNotice(`Baud rate set to ${rate}`);
  };

  const testPrint = async () => {
    await usePrinterStore.getState().testPrint();
    if (!usePrinterStore.getState().lastError) showNotice("Test print sent successfully!");
  };

  const calibrate = async () => {
    await usePrinterStore.getState().feedLabel();
    if (!usePrinterStore.getState().lastError) showNotice("Sensor calibrated & 1 label fed!");
  };

  const exportBackup = () => {
    const now = new Date();
    const text = backupText(settings.exportSettingsJson(), useSavedLabelStore.getState().exportLibraryJson(), now);
    downloadText(backupFileName(now), text);
    showNotice("Backup file downloaded successfully!");
  };

  const restore = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Reset at once, so picking the same file again restores again.
    event.target.value = "";
    if (!file) return;
    let text: string;
    try {
      text = await file.text();
    } catch {
      messageBox("Invalid backup JSON file.");
      return;
    }
    const plan = planRestore(text);
    if (!plan) {
      messageBox("Invalid backup JSON file.");
      return;
    }
    const refusal = notABackupText(text, plan);
    if (refusal) {
      messageBox(refusal);
      return;
    }
    const settingsStore = useSettingsStore.getState();
    const library = useSavedLabelStore.getState();
    let settingsOutcome: PartOutcome = "absent";
    let labelsOutcome: PartOutcome = "absent";
    if (plan.settings === "refused") settingsOutcome = "refused";
    else if (plan.settings !== "absent")
      settingsOutcome = settingsStore.importSettingsJson(plan.settings.text) ? "restored" : "refused";
    if (plan.customLabels === "refused") labelsOutcome = "refused";
    else if (plan.customLabels !== "absent")
      labelsOutcome = library.importLibraryJson(plan.customLabels.text) ? "restored" : "refused";
    const message = restoreMessage(settingsOutcome, labelsOutcome, plan);
    if (settingsOutcome === "refused" || labelsOutcome === "refused") {
      messageBox(message);
      return;
    }
    const [settingsKept, labelsKept] = await Promise.all([settingsStore.persisted(), library.persisted()]);
    if (settingsKept && labelsKept) showNotice(message);
  };

  const reset = async () => {
    if (!confirmBox("Reset all settings to default values?")) return;
    settings.resetDefaults();
    if (await useSettingsStore.getState().persisted()) showNotice("Settings reset to factory defaults.");
  };

  return (
    <div className="page settings-page">
      <PageHeading title="Settings" subtitle="Configure thermal hardware, printing preferences, and application defaults" />
      {notice ? (
        <div className="page-notice" role="status">
          <CheckCircle2 size={16} />
          <span>{notice}</span>
        </div>
      ) : null}

      <SettingSection title="HARDWARE">
        <SettingRow
          icon={<Wifi size={18} />}
          label="Network Connection (IP)"
          description="Raw TSPL/ESC-POS socket over Wi-Fi or Ethernet LAN"
        >
          <NetworkForm showNotice={showNotice} />
        </SettingRow>
        <SettingRow
          icon={<Bluetooth size={18} />}
          label="Bluetooth SPP Baud Rate"
          description="Default transmission speed for wireless serial thermal printers"
        >
          <select
            className="select-field"
            aria-label="Bluetooth SPP Baud Rate"
            value={baudRate}
            onChange={(e) => void chooseBaud(e.target.value)}
          >
            {baudSelectOptions(baudRate).map((o) => (
              <option key={o.rate} value={o.rate}>
                {o.text}
              </option>
            ))}
          </select>
          <Button variant="secondary" size="sm" onClick={() => void usePrinterStore.getState().openBluetoothSettings()}>
            Pairing Settings
          </Button>
        </SettingRow>
        <SettingRow
          icon={<Printer size={18} />}
          label="Direct USB Printer Driver"
          description={systemTexts().driverInstallerDescription}
        >
          <Button variant="secondary" size="sm" onClick={() => void usePrinterStore.getState().installPrinterDriver()}>
            Run Installer
          </Button>
        </SettingRow>
      </SettingSection>

      <SettingSection title="PREFERENCES">
        <SettingRow
          icon={<Ruler size={18} />}
          label="Default Paper Width"
          description="Default canvas width when creating new thermal labels"
        >
          <PillGroup
            label="Default Paper Width"
            options={PAPER_WIDTHS}
            value={settings.paperWidth}
            onChange={(paperWidth) => settings.updateSettings({ paperWidth })}
          />
        </SettingRow>
        <SettingRow
          icon={<Scissors size={18} />}
          label="Auto-Cut Paper"
          description="Send cutter command automatically after printing receipt/continuous rolls"
        >
          <Switch checked={settings.autoCut} label="Auto-Cut Paper" onChange={(on) => settings.updateSettings({ autoCut: on })} />
        </SettingRow>
        <div
          className="setting-row setting-row-clickable"
          role="button"
          tabIndex={0}
          title="Click to feed one label and align optical gap sensor"
          data-testid="calibration-row"
          onClick={() => void calibrate()}
          onKeyDown={(e) => {
            if (e.target === e.currentTarget && (e.key === "Enter" || e.key === " ")) {
              e.preventDefault();
              void calibrate();
            }
          }}
        >
          <span className="icon-tile setting-icon">
            <Wrench size={18} />
          </span>
          <div className="setting-text">
            <div className="setting-label">Diagnostics & Calibration</div>
            <div className="setting-description">
              {device
                ? `Calibrate gap sensor on ${device.name} (FORMFEED)`
                : "Feed 1 label & calibrate optical sensor (Connect a printer first)"}
            </div>
          </div>
          <div className="setting-control">
            <Button
              variant="secondary"
              size="sm"
              icon={<Play size={13} />}
              disabled={isPrinting || !device}
              onClick={(e) => {
                e.stopPropagation();
                void testPrint();
              }}
            >
              Test Print
            </Button>
            <ChevronRight size={18} className="setting-chevron" />
          </div>
        </div>
        <SettingRow
          icon={<Gauge size={18} />}
          label="Thermal Print Darkness (Density)"
          description="Thermal head burn time (1 = light, 15 = ultra dark)"
        >
          <input
            type="range"
            className="density-slider"
            aria-label="Thermal Print Darkness (Density)"
            min={1}
            max={15}
            step={1}
            value={settings.density}
            onChange={(e) => settings.updateSettings({ density: parseDensity(e.target.value) })}
          />
          <Badge tone="primary">{settings.density}</Badge>
        </SettingRow>
        <SettingRow
          icon={<Volume2 size={18} />}
          label="Sound Feedback"
          description="Audio chime upon successful thermal job dispatch"
        >
          <Switch
            checked={settings.soundFeedback}
            label="Sound Feedback"
            onChange={(on) => settings.updateSettings({ soundFeedback: on })}
          />
        </SettingRow>
      </SettingSection>

      <SettingSection title="DATA & BACKUP">
        <SettingRow
          icon={<Download size={18} />}
          label="Backup & Export"
          description={`Export all your settings and ${labelCount} saved custom label design(s) as JSON`}
        >
          <Button variant="secondary" size="sm" icon={<Download size={14} />} onClick={exportBackup}>
            Export Backup
          </Button>
        </SettingRow>
        <SettingRow
          icon={<Upload size={18} />}
          label="Restore from File"
          description="Import settings and label designs from a previous JSON backup"
        >
          <Button variant="secondary" size="sm" icon={<Upload size={14} />} onClick={() => fileInput.current?.click()}>
            Restore File
          </Button>
          <input
            ref={fileInput}
            type="file"
            accept=".json"
            hidden
            data-testid="restore-file"
            onChange={(e) => void restore(e)}
          />
        </SettingRow>
        <SettingRow
          icon={<RotateCcw size={18} />}
          label="Reset Application"
          description="Reset all thermal printer and editor settings to factory defaults"
        >
          <Button variant="destructive" size="sm" onClick={() => void reset()}>
            Reset Defaults
          </Button>
        </SettingRow>
      </SettingSection>

      <SettingSection title="ABOUT">
        <SettingRow icon={<Info size={18} />} label="App Version" description="Tarvik Print Studio Desktop • Universal Edition">
          <span className="version-text">1.0.0</span>
        </SettingRow>
        <a className="setting-row setting-row-clickable" href={SITE_URL} target="_blank" rel="noreferrer">
          <span className="icon-tile setting-icon">
            <HelpCircle size={18} />
          </span>
          <div className="setting-text">
            <div className="setting-label">Help & Support</div>
            <div className="setting-description">Thermal printer documentation, guides, and troubleshooting</div>
          </div>
          <ExternalLink size={16} className="setting-chevron" />
        </a>
        <a className="setting-row setting-row-clickable" href={SITE_URL} target="_blank" rel="noreferrer">
          <span className="icon-tile setting-icon">
            <Globe size={18} />
          </span>
          <div className="setting-text">
            <div className="setting-label">Visit {SITE_DOMAIN}</div>
            <div className="setting-description">Official supplies, thermal labels, and enterprise hardware</div>
          </div>
          <ExternalLink size={16} className="setting-chevron" />
        </a>
      </SettingSection>
    </div>
  );
}
