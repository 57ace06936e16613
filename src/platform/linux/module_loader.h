#pragma once

// What only some commands need lives in modules beside the executable, loaded at
// first use, so that a TCP or serial print loads none of their libraries:
// tarvik-print-cups.so (libcups with its TLS and Kerberos libraries) and
// tarvik-print-dbus.so (GIO, for BlueZ and the file manager); the app loads the
// window and browser mode the same way.

#include <string>

namespace tarvik::platform::linux_impl {

// The address of `symbol` in the module `file_name` beside the executable (or in
// ../lib/tarvik-print/ when installed);
// nullptr with `error` set when it cannot be loaded.
void* module_entry(const std::string& file_name, const char* symbol, std::string& error);

}  // namespace tarvik::platform::linux_impl
