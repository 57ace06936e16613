/*
 * Checks what the page is served and how: request paths are resolved against a small made-up site,
 * media types follow from file names, and a script is placed into HTML ahead of the page's own.
 * The last test searches the two page scripts, one for the browser and one for the window, for the
 * text by which each sends its calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/bridge/embedded_files.h"
#include "app/bridge/media_types.h"
#include "app/bridge/page_scripts.h"

namespace tarvik::app {
namespace {

// The names are chosen for the routes below: one in a folder, one with a hyphen that a request may
// escape, and one with a space that a request has to escape.
constexpr std::array<EmbeddedFile, 4> site = {{
    {"index.html", "text/html; charset=utf-8", "<html>"},
    {"assets/index-1a2b.js", "text/javascript; charset=utf-8", "js"},
    {"tarvik-mark.png", "image/png", "png"},
    {"fonts/read me.woff2", "font/woff2", "font"},
}};

struct RouteCase {
  const char* request;
  const char* file;  // nullptr: not found
};

class PageRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PageRoutes, ResolveToTheirFile) {
  const auto& c = GetParam();
  const EmbeddedFile* file = resolve_page_file(c.request, site);
  if (!c.file) {
    // The message dereferences file, which is fine because gtest evaluates it only when the check
    // fails, and then file is not null.
    EXPECT_EQ(file, nullptr) << "served " << file->path;
  } else {
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path, c.file);
  }
}

// The query and fragment are cut off and percent escapes decoded before the lookup, so
// /tarvik%2Dmark.png finds tarvik-mark.png. Only the last segment decides whether a miss is a
// client-side route: /v1.2/route has its dots earlier and gets index.html. Dot-dot segments are
// refused even where the target exists, as in /assets/../tarvik-mark.png. The escaped
// /%2e%2e/etc/passwd must be refused too; its last segment has no extension, so it would otherwise
// be answered with index.html.
INSTANTIATE_TEST_SUITE_P(
    Table, PageRoutes,
    ::testing::Values(RouteCase{"/", "index.html"}, RouteCase{"", "index.html"},
                      RouteCase{"/index.html", "index.html"}, RouteCase{"/assets/index-1a2b.js", "assets/index-1a2b.js"},
                      RouteCase{"/assets/index-1a2b.js?v=2", "assets/index-1a2b.js"},
                      RouteCase{"/tarvik-mark.png#top", "tarvik-mark.png"},
                      RouteCase{"/tarvik%2Dmark.png", "tarvik-mark.png"},
                      RouteCase{"/fonts/read%20me.woff2", "fonts/read me.woff2"},
                      // client-side routes: no extension in the last segment
                      RouteCase{"/designer", "index.html"}, RouteCase{"/settings/printers", "index.html"},
                      RouteCase{"/history?page=2", "index.html"}, RouteCase{"/designer/", "index.html"},
                      RouteCase{"/v1.2/route", "index.html"},
                      // missing files stay missing, so a broken build shows as 404s
                      RouteCase{"/assets/index-old.js", nullptr}, RouteCase{"/favicon.ico", nullptr},
                      // nothing above the root
                      RouteCase{"/../index.html", nullptr}, RouteCase{"/assets/../tarvik-mark.png", nullptr},
                      RouteCase{"/%2e%2e/etc/passwd", nullptr}, RouteCase{"/assets/..", nullptr}));

struct MediaCase {
  const char* path;
  const char* type;
};

class MediaTypes : public ::testing::TestWithParam<MediaCase> {};

TEST_P(MediaTypes, FollowTheExtension) { EXPECT_EQ(media_type_for(GetParam().path), GetParam().type); }

// Only the last extension of the last segment counts, in either case: LOGO.PNG is an image, while
// the dot in assets.d gives LICENSE no type. Unknown extensions such as xz fall back to
// application/octet-stream.
INSTANTIATE_TEST_SUITE_P(Table, MediaTypes,
                         ::testing::Values(MediaCase{"index.html", "text/html; charset=utf-8"},
                                           MediaCase{"assets/index-x.js", "text/javascript; charset=utf-8"},
                                           MediaCase{"assets/index-x.css", "text/css; charset=utf-8"},
                                           MediaCase{"manifest.json", "application/json"},
                                           MediaCase{"tarvik-mark.png", "image/png"},
                                           MediaCase{"LOGO.PNG", "image/png"},
                                           MediaCase{"icons/a.svg", "image/svg+xml"},
                                           MediaCase{"favicon.ico", "image/x-icon"},
                                           MediaCase{"assets/inter.woff2", "font/woff2"},
                                           MediaCase{"assets/chime.mp3", "audio/mpeg"},
                                           MediaCase{"assets.d/LICENSE", "application/octet-stream"},
                                           MediaCase{"archive.tar.xz", "application/octet-stream"}));

struct InjectCase {
  const char* name;
  const char* html;
  const char* expected;
};

class ScriptInjection : public ::testing::TestWithParam<InjectCase> {};

TEST_P(ScriptInjection, PutsTheScriptBeforeEveryPageScript) {
  EXPECT_EQ(inject_script(GetParam().html, "S"), GetParam().expected);
}

// The script goes directly after the opening head tag, past its attributes. Without a head it goes
// to the very front, which still puts it ahead of the page's scripts; <header> must not be
// mistaken for one.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptInjection,
    ::testing::Values(
        InjectCase{"plain head", "<html><head><script src=a.js></script></head>",
                   "<html><head><script>S</script><script src=a.js></script></head>"},
        InjectCase{"head with attributes in capitals", "<HTML><HEAD lang=en>\n<title>T</title>",
                   "<HTML><HEAD lang=en><script>S</script>\n<title>T</title>"},
        InjectCase{"a <header> is no head", "<body><header>x</header><script>p()</script>",
                   "<script>S</script><body><header>x</header><script>p()</script>"},
        InjectCase{"no head at all", "<p>hi</p>", "<script>S</script><p>hi</p>"}),
    [](const auto& info) {
      // Test names allow no spaces or brackets, so "a <header> is no head" becomes
      // a__header__is_no_head. Names must stay different after this replacement.
      std::string name = info.param.name;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PageScripts, BrowserScriptPostsWithItsCookieAndWindowScriptUsesTheMessageHandler) {
  std::string browser = browser_page_script();
  EXPECT_NE(browser.find("credentials: \"same-origin\""), std::string::npos);
  EXPECT_EQ(browser.find("token"), std::string::npos) << "the page never holds the run's key";
  EXPECT_NE(browser.find("fetch(\"/invoke\""), std::string::npos);
  EXPECT_EQ(browser.find("</script"), std::string::npos) << "would end the inline script early";
  std::string window = window_page_script();
  // Built from the shared constant, so renaming the handler in one place only makes this fail.
  EXPECT_NE(window.find(std::string("messageHandlers.") + window_message_handler), std::string::npos);
  EXPECT_EQ(window.find("token"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::app
