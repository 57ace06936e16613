#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace tarvik::app {

// 32 random bytes from the kernel as 64 hex digits: the per-run secret that
// every browser-mode call must carry.
Result<std::string> make_access_token();

// Compares without stopping at the first difference.
bool same_token(std::string_view a, std::string_view b);

}  // namespace tarvik::app
