// capture-printer DIR [--ipv6] [--until-stdin-closes] [--pace BYTES_PER_SECOND]
// Listens on loopback, prints its port on the first line of standard output and
// writes every job to DIR/job-0001.bin, job-0002.bin, ... (whole files only: each is
// written under a temporary name and renamed). Runs until SIGTERM or SIGINT, or,
// with --until-stdin-closes, until standard input reaches end of file. With
// --pace it reads like a slow printer, at most that many bytes a second.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/capture_printer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: capture-printer DIR [--ipv6] [--until-stdin-closes] [--pace BYTES_PER_SECOND]\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  bool ipv6 = false;
  bool watch_stdin = false;
  std::size_t pace = 0;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--ipv6") ipv6 = true;
    else if (arg == "--until-stdin-closes") watch_stdin = true;
    else if (arg == "--pace" && i + 1 < argc) pace = std::stoul(argv[++i]);
    else {
      std::cerr << "capture-printer: unknown option " << arg << "\n";
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before any thread starts, so only the wait below takes them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  tarvik::testing::CapturePrinter printer(ipv6, pace);
  if (!printer.ok()) {
    std::cerr << "capture-printer: " << printer.error() << "\n";
    return 1;
  }
  std::atomic<int> counter{0};
  printer.on_job([&](const std::string& job) {
    char name[32];
    std::snprintf(name, sizeof name, "job-%04d.bin", ++counter);
    auto part = dir / (std::string(name) + ".part");
    {
      std::ofstream out(part, std::ios::binary);
      out.write(job.data(), static_cast<std::streamsize>(job.size()));
    }
    std::error_code rename_error;
    std::filesystem::rename(part, dir / name, rename_error);
  });
  std::cout << printer.port() << std::endl;

  for (;;) {
    timespec tick{0, 100'000'000};
    if (sigtimedwait(&stop_signals, nullptr, &tick) > 0) break;
    if (watch_stdin) {
      pollfd p{0, POLLIN, 0};
      if (poll(&p, 1, 0) > 0) {
        char buf[256];
        if (read(0, buf, sizeof buf) <= 0) break;
      }
    }
  }
  printer.stop();
  return 0;
}
