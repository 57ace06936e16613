#include "json/parse.h"

#include <string>

namespace tarvik::json {

namespace {

// Whether arrays and objects, counted outside strings the way a JSON parser
// meets them, ever nest deeper than `limit`. A text that is not JSON may count
// deeper than a parser would get before it fails, never shallower. (nlohmann's
// parser callback sees the depth too, but with a callback each value ends with
// a walk over its parent's members: 200 000 elements in one array took 19 s to
// parse, against 0.3 s without.)
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size; ++at) {
    char c = text[at];
    if (c == '"') {
      for (++at; at < size && text[at] != '"'; ++at) {
        if (text[at] == '\\') ++at;
      }
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

Result<Json> parse_bounded(std::string_view text) {
  if (nests_deeper_than(text, max_nesting)) return fail(std::string(nesting_refusal));
  return Json::parse(text, nullptr, false);
}

Json parse_or_discarded(std::string_view text) {
  auto parsed = parse_bounded(text);
  return parsed ? std::move(parsed).value() : Json(Json::value_t::discarded);
}

}  // namespace tarvik::json
