#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tarvik::app {

// alert() and confirm() open GTK message dialogs over the studio window, titled
// with the product name (WebKit's own are drawn inside the page and titled with
// the page's address). prompt() and leave-page questions keep WebKit's dialogs.
void use_gtk_script_dialogs(WebKitWebView* view, GtkWindow* parent);

}  // namespace tarvik::app
