#include <windows.h>

#include <algorithm>

#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {
namespace {

class Win32SerialPort final : public SerialPort {
 public:
  explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}
  ~Win32SerialPort() override {
    // After a failed write or flush, what is still queued is dropped so closing
    // does not wait for a line that does not drain.
    if (stalled_) PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
    CloseHandle(handle_);
  }
  Win32SerialPort(const Win32SerialPort&) = delete;
  Win32SerialPort& operator=(const Win32SerialPort&) = delete;

  Status set_dtr(bool level) override { return escape(level ? SETDTR : CLRDTR); }
  Status set_rts(bool level) override { return escape(level ? SETRTS : CLRRTS); }

  Status write_all(const std::uint8_t* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 0x7FFFFFFF));
      DWORD written = 0;
      if (!WriteFile(handle_, data + done, chunk, &written, nullptr)) return stalled(system_error_text(GetLastError()));
      // The write time-out ran out before anything more went out.
      if (written == 0) return stalled("write timed out");
      done += written;
    }
    return ok();
  }

  Status flush() override {
    if (!FlushFileBuffers(handle_)) return stalled(system_error_text(GetLastError()));
    return ok();
  }

  Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    COMMTIMEOUTS saved{};
    if (!GetCommTimeouts(handle_, &saved)) return fail(system_error_text(GetLastError()));
    // MAXDWORD interval and multiplier with a constant: ReadFile returns at once
    // with what is buffered, else waits up to the constant for the first byte.
    // A zero constant only takes what is buffered.
    auto ms = std::clamp<std::int64_t>(timeout.count(), 0, MAXDWORD - 1);
    COMMTIMEOUTS waiting = saved;
    waiting.ReadIntervalTimeout = MAXDWORD;
    waiting.ReadTotalTimeoutMultiplier = ms > 0 ? MAXDWORD : 0;
    waiting.ReadTotalTimeoutConstant = static_cast<DWORD>(ms);
    if (!SetCommTimeouts(handle_, &waiting)) return fail(system_error_text(GetLastError()));
    Bytes bytes(std::min<std::size_t>(max_bytes, 0x7FFFFFFF));
    DWORD got = 0;
    bool read_ok = ReadFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    DWORD error = read_ok ? 0 : GetLastError();
    SetCommTimeouts(handle_, &saved);
    if (!read_ok) return fail(system_error_text(error));
    bytes.resize(got);
    return bytes;
  }

 private:
  Status escape(DWORD function) {
    if (!EscapeCommFunction(handle_, function)) return fail(system_error_text(GetLastError()));
    return ok();
  }

  Status stalled(std::string text) {
    stalled_ = true;
    return fail(std::move(text));
  }

  HANDLE handle_;
  bool stalled_ = false;
};

}  // namespace

Result<std::unique_ptr<SerialPort>> Win32Serial::open(const std::string& name, const SerialSettings& settings) {
  // COM10 and above open only under the device namespace.
  std::string path = !name.empty() && name.front() == '\\' ? name : "\\\\.\\" + name;
  // No sharing: a port another program holds fails to open, and nobody else opens it while we write.
  HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(system_error_text(GetLastError()));
  auto fail_with = [handle](std::string text) {
    CloseHandle(handle);
    return fail(std::move(text));
  };

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(handle, &dcb)) return fail_with(system_error_text(GetLastError()));
  dcb.BaudRate = settings.baud_rate;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  // The DTR and RTS lines keep the state they had (the open does not touch DTR);
  // only their handshake modes, which are flow control, are turned off.
  if (dcb.fDtrControl == DTR_CONTROL_HANDSHAKE) dcb.fDtrControl = DTR_CONTROL_DISABLE;
  if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE)
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
  if (!SetCommState(handle, &dcb))
    return fail_with("cannot set " + std::to_string(settings.baud_rate) + " baud on " + name + ": " +
                     system_error_text(GetLastError()));

  auto ms = static_cast<DWORD>(settings.timeout.count());
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = ms;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = ms;
  if (!SetCommTimeouts(handle, &timeouts)) return fail_with(system_error_text(GetLastError()));
  return std::unique_ptr<SerialPort>(std::make_unique<Win32SerialPort>(handle));
}

}  // namespace tarvik::platform::windows_impl
