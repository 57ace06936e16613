/*
 * Stands in for the spooler, network, serial ports, launcher and data folder, holding everything
 * in memory. A fake hands out a printer, connection or port that keeps a reference back to it, so
 * the fake must outlive whatever it opened. Calls on that object write to the fake's logs and look
 * up its public fields at the moment of the call, so a test can change the behaviour midway.
 * Spooler calls are logged before their failure is decided, so refused ones show up too.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cctype>

namespace tarvik::testing {

namespace {

// Takes what it returns off the front of `answer`, so successive reads walk through it: "ABCDE"
// read two at a time gives "AB", "CD", "E", then nothing.
platform::Bytes take_answer(std::string& answer, std::size_t max_bytes) {
  auto n = std::min(answer.size(), max_bytes);
  platform::Bytes bytes(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(n));
  answer.erase(0, n);
  return bytes;
}

// `queue_` refers to an entry of FakeSpooler::queues. Adding other queues keeps a std::map
// reference valid, but erasing this one while the printer is open would leave it dangling.
class FakePrinter : public platform::SpoolerPrinter {
 public:
  FakePrinter(FakeSpooler& spooler, FakeQueue& queue) : spooler_(spooler), queue_(queue) {}

  bool start_document(const std::string& document_name, const std::string& data_type) override {
    spooler_.calls.push_back("start_document");
    queue_.document_name = document_name;
    queue_.data_type = data_type;
    return !queue_.start_document_fails;
  }
  bool start_page() override {
    spooler_.calls.push_back("start_page");
    return !queue_.start_page_fails;
  }
  bool write(const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) override {
    spooler_.calls.push_back("write " + std::to_string(size));
    // A failed write leaves both `received` and `written` as they were.
    if (queue_.write_fails) return false;
    queue_.received.append(reinterpret_cast<const char*>(data), size);
    // The override changes only the reported count: with 10 bytes offered and an override of 4,
    // `received` still gains all 10.
    written = queue_.written_override.value_or(size);
    return true;
  }
  bool end_page() override {
    spooler_.calls.push_back("end_page");
    return true;
  }
  Status end_document() override {
    spooler_.calls.push_back("end_document");
    if (queue_.end_document_error) return fail(*queue_.end_document_error);
    return ok();
  }
  void close() override { spooler_.calls.push_back("close"); }
  std::optional<std::vector<platform::SpoolerJobInfo>> list_jobs(std::uint32_t max_jobs) override {
    spooler_.calls.push_back("list_jobs " + std::to_string(max_jobs));
    if (queue_.list_fails) return std::nullopt;
    std::vector<platform::SpoolerJobInfo> jobs = queue_.jobs;
    // Resized only when too long, since resizing a shorter list would pad it with blank jobs.
    if (jobs.size() > max_jobs) jobs.resize(max_jobs);
    return jobs;
  }

 private:
  FakeSpooler& spooler_;
  FakeQueue& queue_;
};

// The log is shared with FakeNetwork::last, so a test can still look at the sent bytes and the
// `closed` flag after the connection is destroyed.
class FakeConnection : public platform::Connection {
 public:
  FakeConnection(FakeNetwork& network, std::shared_ptr<FakeConnectionLog> log) : network_(network), log_(log) {}
  ~FakeConnection() override { log_->closed = true; }

  platform::SendOutcome send(const std::uint8_t* data, std::size_t size) override {
    ++log_->send_calls;
    log_->send_sizes.push_back(size);
    platform::SendOutcome outcome{size, false, std::nullopt};
    if (!network_.send_script.empty()) {
      outcome = network_.send_script.front();
      network_.send_script.erase(network_.send_script.begin());
      // Keeps a scripted count within the caller's buffer: 100 scripted for a 30-byte send becomes
      // 30, so the append below never reads past the data.
      if (outcome.accepted > size) outcome.accepted = size;
    }
    // An outcome with an error or an interruption records no bytes and prompts no reply, whatever
    // its `accepted` says.
    if (!outcome.error && !outcome.interrupted) {
      log_->sent.append(reinterpret_cast<const char*>(data), outcome.accepted);
      if (network_.reply_to) {
        // Only the accepted bytes are passed on, so a message sent in parts reaches `reply_to` in
        // the same parts.
        network_.answer += network_.reply_to(std::string(reinterpret_cast<const char*>(data), outcome.accepted));
      }
    }
    return outcome;
  }

  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    // The size of `sent` at this point shows which sends came before the read. The entry is made
    // even when the read then fails.
    log_->reads.push_back({max_bytes, timeout, log_->sent.size()});
    if (network_.read_error) return fail(*network_.read_error);
    return take_answer(network_.answer, max_bytes);
  }

 private:
  FakeNetwork& network_;
  std::shared_ptr<FakeConnectionLog> log_;
};

class FakePort : public platform::SerialPort {
 public:
  explicit FakePort(FakeSerial& serial) : serial_(serial) {}
  ~FakePort() override { record("close"); }

  Status set_dtr(bool) override {
    record("dtr");
    if (serial_.dtr_fails) return fail("dtr failed");
    return ok();
  }
  Status set_rts(bool) override {
    record("rts");
    return ok();
  }
  Status write_all(const std::uint8_t* data, std::size_t size) override {
    // Checked before logging, so a failed write leaves no "write" event, whereas a failed flush
    // does leave its "flush".
    if (serial_.write_error) return fail(*serial_.write_error);
    serial_.events.push_back({"write", Clock::now(), std::string(reinterpret_cast<const char*>(data), size)});
    if (serial_.reply_to) serial_.answer += serial_.reply_to(std::string(reinterpret_cast<const char*>(data), size));
    return ok();
  }
  Status flush() override {
    record("flush");
    if (serial_.flush_error) return fail(*serial_.flush_error);
    return ok();
  }
  Result<platform::Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    platform::Bytes bytes;
    // With `read_error` set the answer is not consumed and stays available once the error is
    // cleared. The event below is still recorded, with empty data.
    if (!serial_.read_error) bytes = take_answer(serial_.answer, max_bytes);
    serial_.events.push_back({"read", Clock::now(), std::string(bytes.begin(), bytes.end()), max_bytes, timeout});
    if (serial_.read_error) return fail(*serial_.read_error);
    return bytes;
  }

 private:
  void record(const char* what) { serial_.events.push_back({what, Clock::now(), {}}); }
  FakeSerial& serial_;
};

// An empty string is refused, so an address ending in its colon fails. The cast is needed because
// isdigit is undefined for negative char values.
bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::vector<platform::SpoolerPrinterInfo> FakeSpooler::enumerate_printers() {
  calls.push_back("enumerate");
  return printers;
}

std::unique_ptr<platform::SpoolerPrinter> FakeSpooler::open_printer(const std::string& name) {
  calls.push_back("open " + name);
  auto it = queues.find(name);
  // An unknown name and a queue set to refuse look the same to the caller: a null pointer.
  if (it == queues.end() || it->second.open_fails) return nullptr;
  return std::make_unique<FakePrinter>(*this, it->second);
}

platform::QueueClearOutcome FakeSpooler::clear_queue(const std::string& printer_name) {
  cleared.push_back(printer_name);
  auto it = clear_outcomes.find(printer_name);
  // A scripted outcome leaves the queue's jobs in place. Without one the jobs are emptied and a
  // default outcome is returned, even for a printer not listed.
  if (it != clear_outcomes.end()) return it->second;
  auto q = queues.find(printer_name);
  if (q != queues.end()) q->second.jobs.clear();
  return {};
}

Result<platform::SocketAddress> FakeNetwork::parse_address(const std::string& text) {
  // The last colon is the separator because an IPv6 host has colons of its own: "[::1]:9100"
  // splits into "[::1]" and "9100".
  auto colon = text.rfind(':');
  if (colon == std::string::npos || !all_digits(text.substr(colon + 1))) {
    return fail("invalid socket address syntax");
  }
  std::string host = text.substr(0, colon);
  // More than two characters are required, so that empty brackets do not pass as a host.
  bool v6 = host.size() > 2 && host.front() == '[' && host.back() == ']';
  bool v4 = !host.empty() && host.find_first_not_of("0123456789.") == std::string::npos;
  if (!v4 && !v6) return fail("invalid socket address syntax");
  platform::SocketAddress address;
  address.text = text;
  address.ipv6 = v6;
  address.port = static_cast<std::uint16_t>(std::stoul(text.substr(colon + 1)));
  return address;
}

Result<std::vector<platform::SocketAddress>> FakeNetwork::resolve(const std::string& host, std::uint16_t port) {
  resolve_calls.push_back(host);
  auto it = names.find(host);
  if (it == names.end()) return fail("Name or service not known");
  std::vector<platform::SocketAddress> out;
  for (const auto& text : it->second) {
    auto address = parse_address(text.substr(0, text.rfind(':') + 1) + std::to_string(port));
    if (!address) return std::move(address).take_error();
    out.push_back(std::move(*address));
  }
  return out;
}

Result<std::unique_ptr<platform::Connection>> FakeNetwork::connect(const platform::SocketAddress& address,
                                                                   std::chrono::milliseconds timeout) {
  // Both lists grow on every attempt, refused ones included, so the same index in each belongs to
  // the same call.
  connect_calls.push_back(address.text);
  connect_timeouts.push_back(timeout);
  if (auto refused = refusing.find(address.text); refused != refusing.end()) return fail(refused->second);
  if (connect_error) return fail(*connect_error);
  // Reached only on success, so after a refused connect `last` still holds the previous
  // connection's log, or null if there was none. A test following several connections must copy
  // the pointer before the next connect.
  last = std::make_shared<FakeConnectionLog>();
  return std::unique_ptr<platform::Connection>(std::make_unique<FakeConnection>(*this, last));
}

Result<std::vector<platform::SerialPortInfo>> FakeSerial::list_ports() {
  if (list_error) return fail(*list_error);
  return ports;
}

Result<std::unique_ptr<platform::SerialPort>> FakeSerial::open(const std::string& name,
                                                               const platform::SerialSettings& s) {
  // Name and settings are kept for every attempt, while the "open" event is added only once the
  // port really opens.
  opened.push_back(name);
  settings.push_back(s);
  auto it = open_errors.find(name);
  if (it != open_errors.end()) return fail(it->second);
  events.push_back({"open", Clock::now(), {}});
  return std::unique_ptr<platform::SerialPort>(std::make_unique<FakePort>(*this));
}

std::vector<std::string> FakeSerial::what() const {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.what);
  return out;
}

// Gives one string per successful write_all call, in order, so a test can see how the data was
// split and not just its total.
std::vector<std::string> FakeSerial::writes() const {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.what == "write") out.push_back(e.data);
  }
  return out;
}

Status FakeLauncher::start_detached(const std::vector<std::string>& argv) {
  // Recorded first, so a launch that is refused can be checked as well.
  started.push_back(argv);
  if (start_error) return fail(*start_error);
  return ok();
}

Result<std::string> FakeDataFolder::location() {
  if (location_error) return fail(*location_error);
  return folder;
}

Result<std::vector<std::string>> FakeDataFolder::list() {
  if (location_error) return fail(*location_error);
  if (list_error) return fail(*list_error);
  std::vector<std::string> names;
  // The map yields the names in sorted order, whatever order they were written in.
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

Result<std::string> FakeDataFolder::read(const std::string& name) {
  // A set read error wins even when the file exists.
  if (auto e = read_errors.find(name); e != read_errors.end()) return fail(e->second);
  auto it = files.find(name);
  if (it == files.end()) return fail("Cannot read " + folder + "/" + name + ": No such file or directory");
  return it->second;
}

Status FakeDataFolder::write(const std::string& name, const std::string& content) {
  calls.push_back("write " + name);
  // Returning before the assignment is what keeps the old content on failure.
  if (write_error) return fail(*write_error);
  files[name] = content;
  return ok();
}

Status FakeDataFolder::remove(const std::string& name) {
  calls.push_back("remove " + name);
  // Removal shares `write_error` with write. Removing a name that does not exist succeeds.
  if (write_error) return fail(*write_error);
  files.erase(name);
  return ok();
}

Status FakeDataFolder::rename(const std::string& from, const std::string& to) {
  calls.push_back("rename " + from + " " + to);
  if (rename_error) return fail(*rename_error);
  auto it = files.find(from);
  if (it == files.end()) return fail("Cannot rename " + folder + "/" + from + ": No such file or directory");
  // Replaces an existing target. The copy must come before the erase, which invalidates `it`;
  // inserting the new name does not.
  files[to] = it->second;
  files.erase(it);
  return ok();
}

}  // namespace tarvik::testing
