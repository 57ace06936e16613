#include "app/window_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace tarvik::app {

namespace {

constexpr const char* module_name = "tarvik-print-window.so";

std::string executable_dir() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

}  // namespace

int open_studio_window(platform::Platform& platform) {
  std::string path = executable_dir() + "/" + module_name;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::cerr << "tarvik-print: cannot load the studio window (" << dlerror()
              << ").\nThe studio is also available in a browser: run `tarvik-print serve`.\n";
    return 1;
  }
  using Entry = int (*)(platform::Platform*);
  auto entry = reinterpret_cast<Entry>(dlsym(module, "tarvik_window_main"));
  if (!entry) {
    std::cerr << "tarvik-print: the studio window module " << path
              << " has no entry point.\nThe studio is also available in a browser: run `tarvik-print serve`.\n";
    return 1;
  }
  // The module stays loaded until exit: GTK and WebKit keep threads of their own.
  return entry(&platform);
}

}  // namespace tarvik::app
