/*
 * Pins who gets a page from the local server: the tokened address opens the first visit, a cookie
 * holding the same token carries later ones, and the redirect between them stays on this site. The
 * port is part of the cookie's name, so runs on different ports don't read each other's cookie.
 */
#include "app/serve/page_access.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik::app {
namespace {

// 64 characters, so a case can cut it to 63 or add one: only an equal value of equal length
// passes.
const std::string token(64, 'c');

TEST(PageAccess, TheRunsCookieIsHttpOnlyStrictAndNamedAfterThePort) {
  EXPECT_EQ(tokened_address(47321, token), "http://127.0.0.1:47321/?t=" + token);
  EXPECT_EQ(access_cookie(47321, token), "tarvik-print-47321=" + token + "; Path=/; HttpOnly; SameSite=Strict");
}

TEST(PageAccess, OnlyThisRunsCookieForThisPortLetsAPageOrCallThrough) {
  struct Case {
    const char* name;
    std::string header;
    bool let_through;
  };
  // The last row needs the search to go on past a cookie of the right name with a wrong value.
  const Case cases[] = {
      {"the cookie alone", "tarvik-print-4000=" + token, true},
      {"among others, spaced", "theme=dark;  tarvik-print-4000=" + token + " ; x=1", true},
      {"no cookie header", "", false},
      {"another run's token", "tarvik-print-4000=" + std::string(64, 'd'), false},
      {"a prefix of the token", "tarvik-print-4000=" + token.substr(0, 63), false},
      {"the token with more after it", "tarvik-print-4000=" + token + "0", false},
      {"another port's cookie", "tarvik-print-4001=" + token, false},
      {"the token under another name", "session=" + token, false},
      {"a name that only ends like it", "xtarvik-print-4000=" + token, false},
      {"the token without a name", token, false},
      {"a stale cookie, then the right one", "tarvik-print-4000=" + std::string(64, 'd') + "; tarvik-print-4000=" + token,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(carries_access_cookie(c.header, 4000, token), c.let_through);
  }
}

TEST(PageAccess, TheTokenedAddressLeadsOnlyToAPlainPathOfThisSite) {
  struct Case {
    const char* path;
    const char* to;
  };
  // Browsers read "//" and "/\" as the start of another host, and a CR LF would begin a new header
  // line, so these fall back to "/".
  const Case cases[] = {
      {"/", "/"},
      {"/designer", "/designer"},
      {"/assets/index-3f2a.js", "/assets/index-3f2a.js"},
      {"", "/"},
      {"//attacker.example/", "/"},
      {"/\\attacker.example", "/"},
      {"/a b", "/"},
      {"/x\r\nSet-Cookie: y=1", "/"},
      {"designer", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(redirect_path(c.path), c.to);
  }
}

}  // namespace
}  // namespace tarvik::app
