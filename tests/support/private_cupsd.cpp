/*
 * Runs a CUPS scheduler for a test by calling a shell script for each administrative step and
 * reading printed jobs back from a capture folder. The constructor makes the folder, starts the
 * daemon and redirects CUPS_SERVER; the destructor undoes this in reverse. Failures leave their
 * text in `error_`, so callers check ok() before adding queues or submitting. CUPS_SERVER belongs
 * to the whole process, so overlapping instances must be destroyed in reverse order to restore it.
 */
#include "support/private_cupsd.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process.h"

#ifndef TARVIK_SUPPORT_DIR
#error "TARVIK_SUPPORT_DIR must name tests/support"
#endif

namespace tarvik::testing {
namespace fs = std::filesystem;

std::string PrivateCupsd::script_path() { return std::string(TARVIK_SUPPORT_DIR) + "/private-cupsd.sh"; }

PrivateCupsd::PrivateCupsd() {
  std::string pattern = (fs::temp_directory_path() / "tarvik-cupsd.XXXXXX").string();
  // mkdtemp fills in the X's in place. `dir_` is set only after it succeeds, so the destructor
  // never removes a folder that was not created here.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot create a temporary folder";
    return;
  }
  dir_ = pattern;
  // On failure `running_` stays false: the destructor then deletes the folder but leaves the
  // environment alone.
  if (!script({"start", dir_})) return;
  running_ = true;
  if (const char* old = std::getenv("CUPS_SERVER")) saved_cups_server_ = old;
  setenv("CUPS_SERVER", socket_path().c_str(), 1);
}

PrivateCupsd::~PrivateCupsd() {
  if (running_) {
    (void)script({"stop", dir_});
    if (saved_cups_server_) setenv("CUPS_SERVER", saved_cups_server_->c_str(), 1);
    else unsetenv("CUPS_SERVER");
  }
  if (!dir_.empty()) {
    // The error_code form is used because an exception leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

std::optional<std::string> PrivateCupsd::script(const std::vector<std::string>& args) {
  std::vector<std::string> argv{script_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult r = run_process(argv);
  if (r.exit_code != 0) {
    // Keeps the latest failure; a later success does not clear it.
    error_ = "private-cupsd.sh " + args.front() + " failed: " + r.err;
    return std::nullopt;
  }
  return r.out;
}

bool PrivateCupsd::add_queue(const std::string& name, const QueueOptions& options) {
  std::vector<std::string> args{"add-queue", dir_, name};
  if (options.make_default) args.push_back("--default");
  if (options.hold) args.push_back("--hold");
  if (options.no_cancel) args.push_back("--no-cancel");
  if (options.refuse_documents) args.push_back("--refuse-documents");
  if (!options.info.empty()) args.insert(args.end(), {"--info", options.info});
  if (!options.model.empty()) args.insert(args.end(), {"--model", options.model});
  if (!options.uri.empty()) args.insert(args.end(), {"--uri", options.uri});
  return script(args).has_value();
}

std::optional<int> PrivateCupsd::submit(const std::string& queue, const std::string& bytes,
                                        const std::string& title, bool hold) {
  // Shared by all instances, so file names do not repeat within the process.
  static int counter = 0;
  std::string file = dir_ + "/submit-" + std::to_string(++counter) + ".bin";
  {
    // The inner scope closes the file, flushing it before the script reads it.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> args{"submit", dir_, queue, file};
  if (hold) args.push_back("--hold");
  if (!title.empty()) args.insert(args.end(), {"--title", title});
  auto out = script(args);
  if (!out) return std::nullopt;
  try {
    // stoi stops at the first non-digit, so "17" followed by a newline gives 17.
    return std::stoi(*out);
  } catch (...) {
    error_ = "no job id in: " + *out;
    return std::nullopt;
  }
}

std::optional<std::string> PrivateCupsd::run_tool(std::vector<std::string> argv) {
  // The option goes right after the tool's name, so `argv` must hold at least that.
  argv.insert(argv.begin() + 1, {"-h", socket_path()});
  ProcessResult r = run_process(argv);
  if (r.exit_code != 0) {
    error_ = argv.front() + " failed: " + r.err;
    return std::nullopt;
  }
  return r.out;
}

std::vector<CapturedJob> PrivateCupsd::captured_jobs() const {
  std::vector<CapturedJob> jobs;
  std::error_code ec;
  // With `ec`, a capture folder that cannot be opened yields no jobs instead of throwing.
  for (const auto& entry : fs::directory_iterator(dir_ + "/capture", ec)) {
    std::string name = entry.path().filename().string();
    // Queue names may contain dashes, so the last one separates the job id: "front-desk-12" is job
    // 12 of "front-desk".
    auto dash = name.rfind('-');
    if (dash == std::string::npos || name.ends_with(".part")) continue;
    CapturedJob job;
    job.queue = name.substr(0, dash);
    job.job_id = std::atoi(name.c_str() + dash + 1);
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    job.bytes = bytes.str();
    jobs.push_back(std::move(job));
  }
  std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.job_id < b.job_id; });
  return jobs;
}

bool PrivateCupsd::wait_for_captures(std::size_t n, std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Counted before the deadline is checked, so jobs already there succeed even with a zero
  // time-out.
  while (captured_jobs().size() < n) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace tarvik::testing
