/*
 * Finds a shared module beside the running executable, whatever the working directory, loads it
 * and looks up one entry point in it.
 */
#include "app/app_module.h"

#include <dlfcn.h>
#include <unistd.h>

namespace tarvik::app {
namespace {

std::string executable_dir() {
  std::string path(4096, '\0');
  // readlink writes no terminator, so the returned length alone decides where the path ends.
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

}  // namespace

void* app_module_entry(const std::string& file_name, const char* symbol, std::string& error) {
  std::string path = executable_dir() + "/" + file_name;
  // Never closed: GTK, WebKit and the HTTP server keep threads of their own.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    error = why ? why : "cannot load " + path;
    return nullptr;
  }
  void* entry = dlsym(module, symbol);
  // The module stays loaded here too; the caller gets nullptr and this text.
  if (!entry) error = "the module " + path + " has no entry point";
  return entry;
}

}  // namespace tarvik::app
