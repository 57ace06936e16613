export const STORAGE_KEYS = {
  jobHistory: "tarvik_print_job_history",
  settings: "tarvik_desktop_app_settings",
  lastDevice: "tarvik_printer_last_device",
  baudRate: "tarvik_printer_baud_rate",
  savedLabels: "tarvik_saved_custom_labels",
  designerDraft: "tarvik_designer_draft",
} as const;
