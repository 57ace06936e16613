#include "app/serve/browser_mode.h"

#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "app/bridge/access_token.h"
#include "app/bridge/bridge_call.h"
#include "app/bridge/command_router.h"
#include "app/bridge/embedded_files.h"
#include "app/bridge/page_scripts.h"
#include "app/serve/gated_server.h"
#include "app/serve/label_inbox.h"
#include "app/serve/listen_socket.h"
#include "app/serve/loopback_host.h"
#include "app/serve/page_access.h"
#include "app/serve/request_head.h"
#include "app/serve/request_limits.h"
#include "app/serve/running_studio.h"
#include "app/serve/stop_requests.h"

namespace tarvik::app {

namespace {

// A browser keeps several idle keep-alive connections, and calls hold their
// worker while they wait their turn on the command thread: a small pool would
// leave page loads waiting behind them. Idle connections wait at the gate and
// hold none.
constexpr std::size_t worker_threads = 32;

void refuse(httplib::Response& res, int status, std::string_view text) {
  res.status = status;
  json::Json body = {{"error", text}};
  // A refusal may quote a header as sent, which need not be UTF-8.
  res.set_content(body.dump(-1, ' ', false, json::Json::error_handler_t::replace), "application/json");
}

// A request's body, however it is sent, up to `max` bytes; refused (and
// nullopt) when it is larger or breaks off.
std::optional<std::string> read_body(const httplib::ContentReader& read, std::size_t max, httplib::Response& res) {
  std::string body;
  bool fits = true;
  bool whole = read([&](const char* data, std::size_t length) {
    fits = length <= max - body.size();
    if (fits) body.append(data, length);
    return fits;
  });
  if (!fits) {
    auto refusal = body_too_large(max);
    refuse(res, refusal.status, refusal.text);
    return std::nullopt;
  }
  if (!whole) {
    refuse(res, 400, "The request's body broke off");
    return std::nullopt;
  }
  return body;
}

}  // namespace

int run_browser_mode(const ServeOptions& options, platform::Platform& platform, std::ostream& out,
                     std::ostream& err, const OnListening& on_listening, LabelInbox* label_files) {
  auto token = make_access_token();
  if (!token) {
    err << "tarvik-print serve: " << token.error() << "\n";
    return 1;
  }

  CommandRouter queue;  // outlives the server: no worker waits on a dropped call
  Opener opener = system_opener(platform.launcher);
  const RequestLimits limits;
  GatedServer server(limits, worker_threads);
  server.set_socket_options(set_listen_socket_options);

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    // Most likely ourselves, started twice: point at the studio already served.
    if (auto running = options.port > 0 ? announced_address(options.port) : std::nullopt) {
      out << "Tarvik Print is already being served at " << *running << std::endl;
      if (options.open) {
        if (auto opened = opener.open_url(*running); !opened) err << "tarvik-print serve: " << opened.error() << "\n";
      }
      return 0;
    }
    err << fmt::format(
        "tarvik-print serve: cannot listen on 127.0.0.1:{} (is it in use? choose another with --port N, or "
        "--port 0 for any free port)\n",
        options.port);
    return 1;
  }

  const std::string address = tokened_address(port, token.value());
  const std::string page_script = browser_page_script() + (label_files ? label_file_poll_script() : "");

  server.set_pre_routing_handler([port, &token, &limits](const httplib::Request& req, httplib::Response& res) {
    const std::string_view head = GatedServer::current_head();
    if (!is_own_host(header_values(head, "Host"), port)) {
      refuse(res, 403, "Forbidden: this address is not served here");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Before any of the body is read.
    if (auto refusal = refuse_body(req.method, header_values(head, "Content-Length"),
                                   header_values(head, "Transfer-Encoding"), limits.max_body)) {
      refuse(res, refusal->status, refusal->text);
      return httplib::Server::HandlerResponse::Handled;
    }
    // The printed address: its token becomes the run's cookie, and the browser is
    // sent on to the same path without it, so the key leaves the address bar.
    if (req.method == "GET" && req.has_param("t")) {
      if (!same_token(req.get_param_value("t"), token.value()) &&
          !carries_access_cookie(req.get_header_value("Cookie"), port, token.value())) {
        res.status = 403;
        res.set_content(access_refusal(port), "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      }
      if (same_token(req.get_param_value("t"), token.value()))
        res.set_header("Set-Cookie", access_cookie(port, token.value()));
      res.set_header("Cache-Control", "no-store");
      res.set_redirect(redirect_path(req.path), 303);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!carries_access_cookie(req.get_header_value("Cookie"), port, token.value())) {
      if (req.method == "POST") refuse(res, 403, access_refusal(port));
      else {
        res.status = 403;
        res.set_content(access_refusal(port), "text/plain; charset=utf-8");
      }
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  const auto from_elsewhere = [port](const httplib::Request& req, httplib::Response& res) {
    if (!req.has_header("Origin") || is_own_origin(req.get_header_value("Origin"), port)) return false;
    refuse(res, 403, "Forbidden: calls are taken from the studio's own page only");
    return true;
  };

  server.Post("/invoke", [&](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    if (from_elsewhere(req, res)) return;
    auto body = read_body(read, limits.max_body, res);
    if (!body) return;
    auto call = parse_bridge_call(*body);
    if (!call) {
      refuse(res, 400, call.error());
      return;
    }
    auto answer = std::make_shared<std::promise<std::string>>();
    auto answered = answer->get_future();
    queue.post(std::move(call).value(), [answer, &platform, &opener](const BridgeCall& call) {
      answer->set_value(answer_envelope(run_bridge_call(call, platform, opener)));
    });
    res.set_header("Cache-Control", "no-store");
    res.set_content(answered.get(), "application/json");
  });

  if (label_files) {
    server.Post("/label-files", [&](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& read) {
      if (from_elsewhere(req, res)) return;
      if (!read_body(read, limits.max_body, res)) return;
      res.set_header("Cache-Control", "no-store");
      res.set_content(label_files_json(label_files->take_all()), "application/json");
    });
  }

  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    const EmbeddedFile* file = resolve_page_file(req.path, embedded_files());
    if (!file) {
      res.status = 404;
      res.set_content("Not found", "text/plain; charset=utf-8");
      return;
    }
    res.set_header("X-Content-Type-Options", "nosniff");
    if (file->path == "index.html") {
      // Never cached (a later run has another key), never framed elsewhere.
      res.set_header("Cache-Control", "no-store");
      res.set_header("X-Frame-Options", "DENY");
      std::string scripts = page_script;
      if (label_files) {
        for (const auto& label : label_files->take_all()) scripts += open_label_script(label);
      }
      res.set_content(inject_script(file->bytes, scripts), std::string(file->media_type));
      return;
    }
    res.set_header("Cache-Control", "no-cache");
    // A sized provider is sent as is; set_content would compress every text file
    // on each request (brotli at its slowest setting), seconds for the bundle.
    std::string_view bytes = file->bytes;
    res.set_content_provider(bytes.size(), std::string(file->media_type),
                             [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(bytes.data() + offset, length);
                             });
  });

  // httplib drops a stop that comes before it runs (a Ctrl+C right after the
  // address is printed): such a stop waits until it runs or has given up.
  std::atomic<bool> listen_over{false};
  auto stop_server = [&server, &listen_over] {
    while (!server.is_running() && !listen_over) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
  };
  StopRequests stop_requests(stop_server);
  if (!stop_requests.ok()) {
    err << "tarvik-print serve: " << stop_requests.error() << "\n";
    return 1;
  }

  // The socket already listens, so the browser's first request simply waits.
  if (options.open) {
    if (auto opened = opener.open_url(address); !opened) err << "tarvik-print serve: " << opened.error() << "\n";
  }
  auto desk = announce_address(port, address);
  out << "Tarvik Print is being served at " << address << std::endl;
  if (on_listening) on_listening(address, stop_server);

  server.listen_after_bind();
  listen_over = true;
  return 0;
}

}  // namespace tarvik::app
