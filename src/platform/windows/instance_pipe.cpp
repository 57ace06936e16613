#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/instance_channel.h"
#include "platform/windows/windows_platform.h"

// The meeting point on Windows. The claim is a named mutex: it lives exactly as
// long as a process holds it, so a crash leaves nothing to clean up. Requests
// travel over a named pipe. Both carry the user's SID in their names and a
// security descriptor that lets only that user in; each end still checks whose
// process the other one is.

namespace tarvik::platform {
namespace {

using windows_impl::narrow;
using windows_impl::system_error_text;
using windows_impl::widen;

// A label file travels in a request; far above any real one.
constexpr std::size_t max_line = 64u * 1024 * 1024;
constexpr DWORD peer_timeout_ms = 3000;

struct Handle {
  HANDLE value = nullptr;
  Handle() = default;
  explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (value) CloseHandle(value);
  }
  explicit operator bool() const { return value != nullptr; }
};

// The user a process runs as, as its token says.
std::unique_ptr<BYTE[]> token_user(HANDLE process) {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return nullptr;
  Handle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.value, TokenUser, nullptr, 0, &size);
  if (size == 0) return nullptr;
  auto buffer = std::make_unique<BYTE[]>(size);
  if (!GetTokenInformation(token.value, TokenUser, buffer.get(), size, &size)) return nullptr;
  return buffer;
}

PSID sid_of(const std::unique_ptr<BYTE[]>& user) { return reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid; }

bool runs_as_us(ULONG process_id) {
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return false;
  auto them = token_user(process.value);
  auto us = token_user(GetCurrentProcess());
  return them && us && EqualSid(sid_of(them), sid_of(us));
}

struct MeetingPoint {
  std::wstring mutex;
  std::wstring pipe;
  std::wstring security;  // SDDL: full access for this user alone
};

Result<MeetingPoint> meeting_point(const std::string& name) {
  auto user = token_user(GetCurrentProcess());
  if (!user) return fail("cannot tell which user runs this process: " + system_error_text(GetLastError()));
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(sid_of(user), &text))
    return fail("cannot read this user's SID: " + system_error_text(GetLastError()));
  std::wstring sid = text;
  LocalFree(text);
  std::wstring base = L"tarvik-print-" + sid + L"-" + widen(name);
  return MeetingPoint{L"Local\\" + base, L"\\\\.\\pipe\\" + base, L"D:P(A;;GA;;;" + sid + L")"};
}

class Security {
 public:
  explicit Security(const std::wstring& sddl) {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  ~Security() {
    if (descriptor_) LocalFree(descriptor_);
  }
  explicit operator bool() const { return descriptor_ != nullptr; }
  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// One read or write on an overlapped handle, given up after `timeout_ms`.
bool transfer(HANDLE pipe, bool write, void* data, DWORD size, DWORD& done, DWORD timeout_ms) {
  Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event) return false;
  OVERLAPPED io{};
  io.hEvent = event.value;
  BOOL finished = write ? WriteFile(pipe, data, size, nullptr, &io) : ReadFile(pipe, data, size, nullptr, &io);
  if (!finished && GetLastError() != ERROR_IO_PENDING) return false;
  if (!finished && WaitForSingleObject(event.value, timeout_ms) != WAIT_OBJECT_0) {
    CancelIoEx(pipe, &io);
    GetOverlappedResult(pipe, &io, &done, TRUE);
    return false;
  }
  return GetOverlappedResult(pipe, &io, &done, FALSE) && (done > 0 || size == 0);
}

bool write_line(HANDLE pipe, std::string line) {
  line += '\n';
  std::size_t sent = 0;
  while (sent < line.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(line.size() - sent, 1 << 20));
    DWORD done = 0;
    if (!transfer(pipe, true, line.data() + sent, chunk, done, peer_timeout_ms)) return false;
    sent += done;
  }
  return true;
}

bool read_line(HANDLE pipe, std::string& line) {
  char buffer[65536];
  while (line.size() < max_line) {
    DWORD done = 0;
    if (!transfer(pipe, false, buffer, sizeof buffer, done, peer_timeout_ms)) return false;
    line.append(buffer, done);
    if (auto end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return true;
    }
  }
  return false;
}

class PipeListener final : public InstanceListener {
 public:
  PipeListener(HANDLE mutex, HANDLE pipe)
      : mutex_(mutex), pipe_(pipe), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    listen();
  }
  ~PipeListener() override {
    // The system writes into connect_ until the cancelled wait has ended.
    if (listening_ && CancelIoEx(pipe_.value, &connect_)) {
      DWORD unused = 0;
      GetOverlappedResult(pipe_.value, &connect_, &unused, TRUE);
    }
  }

  int handle() const override { return -1; }

  bool wait(int timeout_ms) override {
    if (connected_) return true;
    if (!listening_ && !listen()) {
      Sleep(static_cast<DWORD>(timeout_ms));
      return false;
    }
    if (WaitForSingleObject(event_.value, static_cast<DWORD>(timeout_ms)) != WAIT_OBJECT_0) return false;
    DWORD unused = 0;
    listening_ = false;
    connected_ = GetOverlappedResult(pipe_.value, &connect_, &unused, FALSE);
    if (!connected_) DisconnectNamedPipe(pipe_.value);
    return connected_;
  }

  bool answer_one(const std::function<std::string(const std::string&)>& answer) override {
    if (!wait(0)) return false;
    ULONG client = 0;
    std::string request;
    bool answered = GetNamedPipeClientProcessId(pipe_.value, &client) && runs_as_us(client) &&
                    read_line(pipe_.value, request) && write_line(pipe_.value, answer(request));
    // Closing our end now would throw away a reply not yet read: wait for theirs.
    if (answered) {
      char rest[256];
      DWORD done = 0;
      while (transfer(pipe_.value, false, rest, sizeof rest, done, peer_timeout_ms)) {
      }
    }
    DisconnectNamedPipe(pipe_.value);
    connected_ = false;
    listen();
    return answered;
  }

 private:
  bool listen() {
    ResetEvent(event_.value);
    connect_ = OVERLAPPED{};
    connect_.hEvent = event_.value;
    if (ConnectNamedPipe(pipe_.value, &connect_)) {
      connected_ = true;
      return true;
    }
    switch (GetLastError()) {
      case ERROR_IO_PENDING:
        listening_ = true;
        return true;
      case ERROR_PIPE_CONNECTED:  // a peer came between the pipe's making and this call
        connected_ = true;
        return true;
      default:
        return false;
    }
  }

  Handle mutex_;
  Handle pipe_;
  Handle event_;
  OVERLAPPED connect_{};
  bool listening_ = false;
  bool connected_ = false;
};

}  // namespace

Result<std::unique_ptr<InstanceListener>> claim_instance(const std::string& name) {
  auto point = meeting_point(name);
  if (!point) return std::move(point).take_error();
  Security security(point.value().security);
  if (!security) return fail("cannot make the meeting point's access rules: " + system_error_text(GetLastError()));
  Handle mutex(CreateMutexW(security.attributes(), FALSE, point.value().mutex.c_str()));
  if (!mutex) return fail("cannot make " + narrow(point.value().mutex) + ": " + system_error_text(GetLastError()));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return std::unique_ptr<InstanceListener>();
  Handle pipe(CreateNamedPipeW(point.value().pipe.c_str(),
                               PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536,
                               65536, 0, security.attributes()));
  if (!pipe) return fail("cannot make " + narrow(point.value().pipe) + ": " + system_error_text(GetLastError()));
  auto listener =
      std::make_unique<PipeListener>(std::exchange(mutex.value, nullptr), std::exchange(pipe.value, nullptr));
  return std::unique_ptr<InstanceListener>(std::move(listener));
}

Result<std::string> ask_instance(const std::string& name, const std::string& request) {
  auto point = meeting_point(name);
  if (!point) return std::move(point).take_error();
  // Nobody holds the claim: nothing to wait for.
  if (!Handle(OpenMutexW(SYNCHRONIZE, FALSE, point.value().mutex.c_str())))
    return fail("no running studio answers: " + system_error_text(GetLastError()));
  const std::wstring& pipe_name = point.value().pipe;
  Handle pipe;
  // The holder makes its pipe right after the claim, and serves one peer at a
  // time, giving up on a silent one after peer_timeout_ms.
  for (DWORD waited = 0; !pipe; waited += 100) {
    HANDLE opened = CreateFileW(pipe_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
      pipe.value = opened;
      break;
    }
    DWORD error = GetLastError();
    bool worth_waiting = (error == ERROR_FILE_NOT_FOUND && waited < peer_timeout_ms) ||
                         (error == ERROR_PIPE_BUSY && waited < 3 * peer_timeout_ms);
    if (!worth_waiting) return fail("no running studio answers: " + system_error_text(error));
    if (error == ERROR_PIPE_BUSY)
      WaitNamedPipeW(pipe_name.c_str(), 100);
    else
      Sleep(100);
  }
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe.value, &server) || !runs_as_us(server))
    return fail("the process answering is not this user's");
  // The one asked may bring its window to the front, which Windows allows only
  // to the process the user started last: this one.
  AllowSetForegroundWindow(server);
  std::string reply;
  if (!write_line(pipe.value, request) || !read_line(pipe.value, reply))
    return fail("the running studio did not answer");
  return reply;
}

}  // namespace tarvik::platform
