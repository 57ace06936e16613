/*
 * Serves the studio's embedded pages to WebKit under its own URI scheme. Registration hands WebKit
 * a callback that checks the address, looks the path up among the embedded files and answers with
 * the bytes or a not-found error. The same origin check is open to other code through is_app_uri.
 */
#include "app/window/app_scheme.h"

#include <gio/gio.h>

#include <string>

#include "app/bridge/embedded_files.h"

namespace tarvik::app {

namespace {

void serve_request(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A foreign address and an unknown path both end as a null file, so they get the same error.
  const EmbeddedFile* file = is_app_uri(uri) ? resolve_page_file(path ? path : "/", embedded_files()) : nullptr;
  if (!file) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found: %s", path ? path : "");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The bytes live as long as the executable, so the stream borrows them.
  GInputStream* stream = g_memory_input_stream_new_from_data(file->bytes.data(), static_cast<gssize>(file->bytes.size()),
                                                            nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(file->bytes.size()));
  // Drops parameters such as a charset: "text/html; charset=utf-8" becomes "text/html".
  std::string media_type(file->media_type.substr(0, file->media_type.find(';')));
  webkit_uri_scheme_response_set_content_type(response, media_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // WebKit holds its own references by now, so these give up only ours.
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, app_scheme, serve_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

// A "blob:" prefix is removed first, since a blob's address carries its page's origin after it.
bool is_app_uri(std::string_view uri) {
  std::string_view origin = app_origin;
  if (uri.starts_with("blob:")) uri.remove_prefix(5);
  if (!uri.starts_with(origin)) return false;
  return uri.size() == origin.size() || uri[origin.size()] == '/';
}

}  // namespace tarvik::app
