#pragma once

// Every GTK / WebKitGTK version difference lives here.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

// The reply-carrying script message handler (the page's postMessage resolves
// with our answer) appeared in 2.40; older WebKitGTK is not supported.
#if !WEBKIT_CHECK_VERSION(2, 40, 0)
#error "WebKitGTK 2.40 or newer is needed (webkit2gtk-4.1)"
#endif

namespace tarvik::app::compat {

inline bool register_message_handler(WebKitUserContentManager* manager, const char* name) {
  return webkit_user_content_manager_register_script_message_handler_with_reply(manager, name, nullptr);
}

// The webkit2gtk-4.x API takes a file URI here; the 6.0 API takes a path.
inline void set_download_destination(WebKitDownload* download, const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri) {
    webkit_download_set_destination(download, uri);
    g_free(uri);
  }
}

}  // namespace tarvik::app::compat
