/*
 * Talks to the Windows print spooler: it lists printers, finds a printer's driver name, sends
 * documents and reads the job list. open_printer hands its spooler handle to a WinspoolPrinter,
 * which runs its later calls on it and closes it. A document goes through start_document,
 * start_page, write, end_page and end_document in that order. Clearing a queue takes another road,
 * a PowerShell process. Queries that fill a buffer are made twice, first for the size and then for
 * the data.
 */
#include <windows.h>
#include <winspool.h>

#include "platform/windows/windows_platform.h"
#include "platform/windows/powershell_quoting.h"

namespace tarvik::platform::windows_impl {
namespace {

std::string text_or_empty(const wchar_t* s) { return s ? narrow(s) : std::string(); }

// Owns the spooler handle, so copying is off: two copies would close it twice.
class WinspoolPrinter final : public SpoolerPrinter {
 public:
  explicit WinspoolPrinter(HANDLE handle) : handle_(handle) {}
  ~WinspoolPrinter() override { close(); }
  WinspoolPrinter(const WinspoolPrinter&) = delete;
  WinspoolPrinter& operator=(const WinspoolPrinter&) = delete;

  bool start_document(const std::string& document_name, const std::string& data_type) override {
    std::wstring name = widen(document_name);
    std::wstring type = widen(data_type);
    DOC_INFO_1W info{};
    // DOC_INFO_1W holds plain pointers, so name and type must live until the call below returns.
    // With no output file named, the job goes to the printer itself.
    info.pDocName = name.data();
    info.pOutputFile = nullptr;
    info.pDatatype = type.data();
    return StartDocPrinterW(handle_, 1, reinterpret_cast<BYTE*>(&info)) != 0;
  }

  bool start_page() override { return StartPagePrinter(handle_) != 0; }

  bool write(const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) override {
    DWORD count = 0;
    BOOL ok = WritePrinter(handle_, const_cast<std::uint8_t*>(data), size, &count);
    // Filled in on failure too, so the caller gets the spooler's count either way.
    written = count;
    return ok != 0;
  }

  bool end_page() override { return EndPagePrinter(handle_) != 0; }
  Status end_document() override {
    if (EndDocPrinter(handle_) == 0) return fail(system_error_text(GetLastError()));
    return ok();
  }

  void close() override {
    if (handle_) ClosePrinter(handle_);
    // The destructor calls close() again; the null makes that second call do nothing.
    handle_ = nullptr;
  }

  std::optional<std::vector<SpoolerJobInfo>> list_jobs(std::uint32_t max_jobs) override {
    DWORD needed = 0, returned = 0;
    EnumJobsW(handle_, 0, max_jobs, 1, nullptr, 0, &needed, &returned);
    if (needed == 0) return std::vector<SpoolerJobInfo>{};
    std::vector<BYTE> buffer(needed, 0);
    // Jobs can arrive between the two calls and outgrow the buffer. The call then fails and gives
    // nullopt, which a caller can tell from the empty list of an idle queue.
    if (!EnumJobsW(handle_, 0, max_jobs, 1, buffer.data(), needed, &needed, &returned)) return std::nullopt;
    std::vector<SpoolerJobInfo> jobs;
    auto* entries = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      SpoolerJobInfo job;
      job.id = entries[i].JobId;
      // The name points into buffer, so it is copied out before the buffer is freed.
      if (entries[i].pDocument) job.document = narrow(entries[i].pDocument);
      job.status = entries[i].Status;
      job.total_pages = entries[i].TotalPages;
      jobs.push_back(std::move(job));
    }
    return jobs;
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::vector<SpoolerPrinterInfo> WinspoolSpooler::enumerate_printers() {
  constexpr DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0, returned = 0;
  EnumPrintersW(flags, nullptr, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed, 0);
  // A failed call and a machine without printers both end as an empty list.
  if (!EnumPrintersW(flags, nullptr, 1, buffer.data(), needed, &needed, &returned) || returned == 0) return {};
  std::vector<SpoolerPrinterInfo> out;
  auto* entries = reinterpret_cast<const PRINTER_INFO_1W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    SpoolerPrinterInfo info;
    info.name = text_or_empty(entries[i].pName);
    info.description = text_or_empty(entries[i].pDescription);
    info.comment = text_or_empty(entries[i].pComment);
    info.flags = entries[i].Flags;
    out.push_back(std::move(info));
  }
  return out;
}

// The driver's name carries the language and resolution on Windows
// ("ZDesigner ZD420-300dpi ZPL"); only level 2 of the printer's record holds it.
std::optional<std::string> WinspoolSpooler::driver_name(const std::string& printer_name) {
  std::wstring wide = widen(printer_name);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(wide.data(), &handle, nullptr) || !handle) return std::nullopt;
  DWORD needed = 0;
  GetPrinterW(handle, 2, nullptr, 0, &needed);
  std::optional<std::string> driver;
  // A failure from here on leaves driver unset and still reaches ClosePrinter, so the handle is
  // not leaked.
  if (needed > 0) {
    std::vector<BYTE> buffer(needed, 0);
    if (GetPrinterW(handle, 2, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      if (info->pDriverName) driver = narrow(info->pDriverName);
    }
  }
  ClosePrinter(handle);
  return driver;
}

std::unique_ptr<SpoolerPrinter> WinspoolSpooler::open_printer(const std::string& name) {
  std::wstring wide = widen(name);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(wide.data(), &handle, nullptr) || !handle) return nullptr;
  return std::make_unique<WinspoolPrinter>(handle);
}

QueueClearOutcome WinspoolSpooler::clear_queue(const std::string& printer_name) {
  using Kind = QueueClearOutcome::Kind;
  auto run = run_captured(powershell_clear_argv(printer_name));
  if (!run) return {Kind::could_not_run, run.error()};
  // PowerShell ran but reported failure: its captured error output becomes the detail.
  if (run->exit_code != 0) return {Kind::returned_error, run->standard_error};
  return {Kind::cleared, {}};
}

}  // namespace tarvik::platform::windows_impl
