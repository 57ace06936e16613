#include "app/bridge/page_scripts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace tarvik::app {

namespace {

// `send` takes the call as JSON text and resolves with {ok} or {error}. Answers
// always resolve; the rejection value is the error text itself, a string.
//
// The click rule: primary button, not cancelled by another handler, no Meta or
// Alt; the nearest link on the click's path, with an address; its target is
// "_blank" or Ctrl/Shift is held; the scheme is http, https, mailto or tel.
// Such a click goes to the opener instead of navigating.
constexpr std::string_view core_script = R"js(
  const invoke = (cmd, args) => {
    let message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    return send(message).then((answer) => {
      if (answer && Object.prototype.hasOwnProperty.call(answer, "error")) throw String(answer.error);
      return answer && answer.ok !== undefined ? answer.ok : null;
    });
  };
  Object.defineProperty(window, "invoke", { value: invoke, writable: true, configurable: true, enumerable: false });

  const openable = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof HTMLAnchorElement);
    if (!link || !link.hasAttribute("href") || !link.href) return;
    if (link.target.toLowerCase() !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!openable.includes(url.protocol)) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch((error) => console.error(error));
  });
)js";

constexpr std::string_view window_send = R"js(
  const handler = window.webkit.messageHandlers.tarvik;
  const send = (message) => handler.postMessage(message).then((answer) => JSON.parse(answer));
)js";

// The run's cookie (HttpOnly, so never seen here) goes with every same-origin call.
constexpr std::string_view browser_send = R"js(
  const send = (message) =>
    fetch("/invoke", {
      method: "POST",
      credentials: "same-origin",
      headers: { "Content-Type": "application/json" },
      body: message,
    }).then(
      (response) => response.json().catch(() => ({ error: `Tarvik Print answered ${response.status}` })),
      (error) => ({ error: `Tarvik Print cannot be reached: ${error.message}` }),
    );
)js";

std::string wrap(std::string_view prelude, std::string_view send) {
  return fmt::format("(() => {{\n  \"use strict\";\n{}{}{}}})();\n", prelude, send, core_script);
}

}  // namespace

std::string window_page_script() { return wrap("", window_send); }

std::string browser_page_script() { return wrap("", browser_send); }

std::string label_file_poll_script() {
  return R"js((() => {
  "use strict";
  const take = () => {
    if (document.hidden) return;
    fetch("/label-files", { method: "POST", credentials: "same-origin" })
      .then((response) => (response.ok ? response.json() : []))
      .then((files) => {
        if (!Array.isArray(files) || files.length === 0) return;
        (window.__tarvikLabelFiles = window.__tarvikLabelFiles || []).push(...files);
        window.dispatchEvent(new Event("tarvik-label-file"));
      })
      .catch(() => undefined);
  };
  window.addEventListener("focus", take);
  document.addEventListener("visibilitychange", take);
  setInterval(take, 1000);
})();
)js";
}

std::string inject_script(std::string_view html, std::string_view script) {
  std::string tag = fmt::format("<script>{}</script>", script);
  std::string lower(html);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t at = 0;
  for (std::size_t from = 0; (from = lower.find("<head", from)) != std::string::npos; from += 5) {
    char next = from + 5 < lower.size() ? lower[from + 5] : '\0';
    if (next == '>' || std::isspace(static_cast<unsigned char>(next))) {
      auto close = lower.find('>', from);
      if (close != std::string::npos) at = close + 1;
      break;
    }
  }
  std::string out(html);
  out.insert(at, tag);
  return out;
}

}  // namespace tarvik::app
