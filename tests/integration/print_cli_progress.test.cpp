// `tarvik-print print` on a long run: a progress line on standard error only
// when that is a terminal (and not with --quiet), and Ctrl+C stopping the run
// at a label boundary with the count in the message and exit status 130.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/capture_printer.h"

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the print with standard error on a new pseudo-terminal or a pipe, sends
// SIGINT once the printer has taken `interrupt_after` bytes, and waits.
Outcome run_print(const std::vector<std::string>& args, bool terminal, const testing::CapturePrinter& printer,
                  std::size_t interrupt_after) {
  int reader = -1, writer = -1;
  if (terminal) {
    if (openpty(&reader, &writer, nullptr, nullptr, nullptr) != 0) return {};
  } else {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    reader = fds[0];
    writer = fds[1];
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(writer, STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(writer);
  Outcome out;
  bool interrupted = false;
  for (;;) {
    if (!interrupted && printer.bytes_received() >= interrupt_after) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    pollfd p{reader, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buf[4096];
      ssize_t n = read(reader, buf, sizeof buf);
      if (n <= 0) break;  // the child's end is closed (EIO on a pseudo-terminal)
      out.err.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(PrintCliProgress, CtrlCStopsAtALabelAndTheLineShowsOnlyOnATerminal) {
  auto dir = std::filesystem::temp_directory_path() / ("tarvik-cli-progress-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  json elements = json::array({{{"type", "text"}, {"id", "n"}, {"x", 4}, {"y", 4}, {"content", "{{Name}}"}}});
  for (int i = 0; i < 8; ++i) {
    elements.push_back({{"type", "text"}, {"id", "f" + std::to_string(i)}, {"x", 4}, {"y", 10 + 3 * i},
                        {"content", "A fixed line of the label, number " + std::to_string(i)}});
  }
  std::ofstream(dir / "label.json") << json{{"size", {{"name", "58 x 40"}, {"width", 58}, {"height", 40}}},
                                            {"elements", elements}}
                                           .dump();
  {
    std::ofstream csv(dir / "rows.csv");
    csv << "Name\n";
    for (int i = 0; i < 300; ++i) csv << "Row " << i << "\n";
  }

  struct Case {
    const char* name;
    bool terminal;
    bool quiet;
    bool progress_line;
  } cases[] = {
      {"a terminal", true, false, true},
      {"a terminal with --quiet", true, true, false},
      {"a pipe", false, false, false},
  };
  for (const auto& c : cases) {
    testing::CapturePrinter printer(false, 40000);
    ASSERT_TRUE(printer.ok());
    std::vector<std::string> args = {TARVIK_PRINT_EXE, "print", (dir / "label.json").string(), "--data",
                                     (dir / "rows.csv").string(), "--tcp",
                                     "127.0.0.1:" + std::to_string(printer.port())};
    if (c.quiet) args.push_back("--quiet");
    // About a third of the run, once the printer has read that much.
    auto out = run_print(args, c.terminal, printer, 60000);
    EXPECT_EQ(out.status, 130) << c.name << ": " << out.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out.err, m, std::regex("Printing cancelled after (\\d+) of 300 labels\\.")))
        << c.name << ": " << out.err;
    EXPECT_TRUE(out.err.ends_with("tarvik-print print: " + m[0].str() + (c.terminal ? "\r\n" : "\n"))) << c.name;
    bool shown = std::regex_search(out.err, std::regex("\\r\\d+ of 300 labels · "));
    EXPECT_EQ(shown, c.progress_line) << c.name << ": " << out.err;
    ASSERT_TRUE(printer.wait_for_jobs(1, 20s)) << c.name;
    auto job = printer.jobs().at(0);
    std::size_t labels = 0;
    for (auto at = job.find("PRINT 1,1\r\n"); at != std::string::npos; at = job.find("PRINT 1,1\r\n", at + 1)) ++labels;
    EXPECT_EQ(std::to_string(labels), m[1].str()) << c.name;
    EXPECT_TRUE(job.ends_with("PRINT 1,1\r\n")) << c.name << ": not a whole label at the end";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
