#include "platform/linux/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvik::platform::linux_impl {
namespace {

std::string executable_dir() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// Beside the executable in a build tree; in lib/tarvik-print of an installed
// tree (/usr/bin/tarvik-print finds /usr/lib/tarvik-print/).
std::string module_path(const std::string& file_name) {
  const std::string dir = executable_dir();
  std::string beside = dir + "/" + file_name;
  struct stat st{};
  if (::stat(beside.c_str(), &st) == 0) return beside;
  return dir.substr(0, dir.rfind('/')) + "/lib/tarvik-print/" + file_name;
}

}  // namespace

void* module_entry(const std::string& file_name, const char* symbol, std::string& error) {
  std::string path = module_path(file_name);
  // Never closed: what a module hands out (spooler handles; GLib's, GTK's and the
  // HTTP server's threads) lives until exit.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = "cannot load " + file_name + ": " + (why ? why : "unknown error");
    return nullptr;
  }
  void* entry = dlsym(module, symbol);
  if (!entry) error = "cannot load " + file_name + ": it has no " + symbol;
  return entry;
}

}  // namespace tarvik::platform::linux_impl
