#pragma once

// Who may use browser mode: whoever opened the address `serve` printed. That
// address carries the run's token once; the first load turns it into an
// HttpOnly, SameSite=Strict cookie, and from then on the page and every call
// are let through only with that cookie. Another local process or user that
// fetches the page without it learns nothing and can call nothing.

#include <string>
#include <string_view>

namespace tarvik::app {

// The printed address: "http://127.0.0.1:{port}/?t={token}".
std::string tokened_address(int port, std::string_view token);

// One cookie per port: cookies are shared across the ports of a host, and two
// runs on different ports must not overwrite each other's.
std::string access_cookie_name(int port);

// The Set-Cookie value for this run: session-only, path "/", HttpOnly, SameSite=Strict.
std::string access_cookie(int port, std::string_view token);

// Whether a Cookie request header holds this run's cookie with this run's token.
bool carries_access_cookie(std::string_view cookie_header, int port, std::string_view token);

// Where the tokened address sends the browser on: the same path when it is a
// plain one, else "/" (never "//host", which a browser reads as another site).
std::string redirect_path(std::string_view path);

// The short text shown for a page or call without the cookie.
std::string access_refusal(int port);

}  // namespace tarvik::app
