#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tarvik::app {

// Every download (a link with a download name, a Blob) asks where to save it
// with the system's save dialog, proposing the page's file name.
void ask_where_downloads_go(WebKitWebContext* context, GtkWindow* parent);

}  // namespace tarvik::app
