/*
 * Turns the rfcomm entries under class/tty of a sysfs tree into a list of ports, each with its
 * device path, twelve address digits and channel. default_sysfs_root picks the tree when the
 * caller has none, and the two file helpers read and check one attribute at a time. An entry
 * without a usable address is left out, and a tree without class/tty gives an empty list.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {

std::string default_sysfs_root() {
  const char* env = std::getenv("TARVIK_SYSFS_ROOT");
  return env && *env ? env : "/sys";
}

namespace {

std::string first_line(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// "aa:bb:cc:dd:ee:ff" -> "AABBCCDDEEFF"; empty when it is not an address.
std::string address_digits(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == ':' || c == '\r' || c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return digits.size() == 12 ? digits : std::string{};
}

}  // namespace

std::vector<RfcommPort> read_rfcomm_ports(const std::string& sysfs_root) {
  namespace fs = std::filesystem;
  std::vector<std::pair<long, RfcommPort>> found;
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysfs_root) / "class" / "tty", ec);
  if (ec) return {};
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    // A bare "rfcomm" has size 6 and no number. "rfcomm3x" passes here but stops strtol at the x
    // and is skipped below.
    if (name.rfind("rfcomm", 0) != 0 || name.size() == 6) continue;
    char* end = nullptr;
    long number = std::strtol(name.c_str() + 6, &end, 10);
    if (*end != '\0') continue;
    // An attribute that cannot be read comes back as an empty line, which has no twelve digits, so
    // the entry is skipped.
    std::string digits = address_digits(first_line(entry.path() / "address"));
    if (digits.empty()) continue;
    RfcommPort port;
    port.device = "/dev/" + name;
    port.address_digits = digits;
    // A missing or non-numeric channel becomes 0; the port is still listed.
    port.channel = std::atoi(first_line(entry.path() / "channel").c_str());
    found.emplace_back(number, std::move(port));
  }
  // Ordering by the parsed number puts rfcomm2 before rfcomm10, which ordering by name would
  // reverse.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RfcommPort> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

}  // namespace tarvik::platform::linux_impl
