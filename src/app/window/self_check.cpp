/*
 * Runs a script from a file in the loaded page and turns its outcome into an exit code. The work
 * is a chain of callbacks: run_self_check starts the script, on_script_done prints its result and
 * may ask for a snapshot, on_snapshot writes it, and finish reports. One heap-allocated Check
 * travels along the chain and carries the code.
 */
#include "app/window/self_check.h"

#include <cairo.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace tarvik::app {

namespace {

struct Check {
  WebKitWebView* view;
  std::function<void(int)> done;
  // Failures set this to 1 and nothing sets it back, so a script that failed still ends in 1 when
  // its snapshot succeeds.
  int exit_code = 0;
};

void finish(std::unique_ptr<Check> check) {
  auto done = std::move(check->done);
  int code = check->exit_code;
  done(code);
}

void on_snapshot(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Check> check(static_cast<Check*>(data));
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  const char* path = std::getenv("TARVIK_SELF_CHECK_SNAPSHOT");
  if (!surface) {
    std::cout << "self-check failed: no snapshot: " << (error ? error->message : "unknown error") << std::endl;
    check->exit_code = 1;
  } else if (cairo_surface_write_to_png(surface, path) != CAIRO_STATUS_SUCCESS) {
    std::cout << "self-check failed: cannot write " << path << std::endl;
    check->exit_code = 1;
  }
  if (surface) cairo_surface_destroy(surface);
  if (error) g_error_free(error);
  finish(std::move(check));
}

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back ownership of the Check from the raw pointer the C callback carries.
  std::unique_ptr<Check> check(static_cast<Check*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!value) {
    std::cout << "self-check failed: " << (error ? error->message : "unknown error") << std::endl;
    check->exit_code = 1;
  } else {
    gchar* json = jsc_value_to_json(value, 0);
    // A result with no JSON form, such as undefined, gives a null pointer and is printed as null.
    std::cout << "self-check: " << (json ? json : "null") << std::endl;
    g_free(json);
    g_object_unref(value);
  }
  if (error) g_error_free(error);
  const char* snapshot = std::getenv("TARVIK_SELF_CHECK_SNAPSHOT");
  if (snapshot && *snapshot) {
    // Read before the call below: arguments are evaluated in no fixed order, and release() leaves
    // check null.
    WebKitWebView* view = check->view;
    webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 on_snapshot, check.release());
    return;
  }
  finish(std::move(check));
}

}  // namespace

bool self_check_requested() {
  const char* path = std::getenv("TARVIK_SELF_CHECK");
  return path && *path;
}

// Expects self_check_requested() to have returned true, as the path is used without a check.
void run_self_check(WebKitWebView* view, std::function<void(int exit_code)> done) {
  const char* path = std::getenv("TARVIK_SELF_CHECK");
  gchar* body = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path, &body, &length, &error)) {
    std::cout << "self-check failed: " << error->message << std::endl;
    g_error_free(error);
    done(1);
    return;
  }
  auto* check = new Check{view, std::move(done)};
  webkit_web_view_call_async_javascript_function(view, body, static_cast<gssize>(length), nullptr, nullptr, nullptr,
                                                 nullptr, on_script_done, check);
  g_free(body);
}

}  // namespace tarvik::app
