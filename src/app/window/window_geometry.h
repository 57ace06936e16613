#pragma once

#include <gtk/gtk.h>

namespace tarvik::app {

// Gives `window` the size, position and maximised state it had when it last
// closed, and keeps track of them until it closes again, when they are written
// (app/bridge/window_state.h says where). Call before the window is shown.
void remember_window_geometry(GtkWindow* window);

}  // namespace tarvik::app
