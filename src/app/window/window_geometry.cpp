#include "app/window/window_geometry.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <iostream>
#include <string>

#include "app/bridge/window_state.h"

namespace tarvik::app {
namespace {

struct Tracker {
  WindowState state;  // the unmaximised size and position: what a restore brings back
};

std::string state_file() {
  gchar* path = g_build_filename(g_get_user_data_dir(), "tarvik-print", "window-state.json", nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  if (tracker->state.maximized || gtk_window_is_maximized(window)) return FALSE;
  gtk_window_get_size(window, &tracker->state.width, &tracker->state.height);
  // Wayland keeps positions from applications; only X11 tells.
  bool positions = true;
#ifdef GDK_WINDOWING_WAYLAND
  positions = !GDK_IS_WAYLAND_WINDOW(gtk_widget_get_window(widget));
#endif
  if (positions) {
    int x = 0, y = 0;
    gtk_window_get_position(window, &x, &y);
    tracker->state.x = x;
    tracker->state.y = y;
  }
  return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  static_cast<Tracker*>(data)->state.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  if (tracker->state.width <= 0 || tracker->state.height <= 0) return;
  std::string path = state_file();
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  std::string text = window_state_text(tracker->state);
  GError* error = nullptr;
  if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    std::cerr << "tarvik-print: cannot keep the window's size: " << error->message << "\n";
    g_error_free(error);
  }
}

}  // namespace

void remember_window_geometry(GtkWindow* window) {
  auto* tracker = new Tracker;
  gchar* text = nullptr;
  gsize length = 0;
  if (g_file_get_contents(state_file().c_str(), &text, &length, nullptr)) {
    if (auto state = read_window_state(std::string_view(text, length))) {
      tracker->state = *state;
      gtk_window_set_default_size(window, state->width, state->height);
      if (state->x && state->y) gtk_window_move(window, *state->x, *state->y);
      if (state->maximized) gtk_window_maximize(window);
    }
    g_free(text);
  }
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), tracker);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), tracker);
  g_signal_connect_data(window, "destroy", G_CALLBACK(on_destroy), tracker,
                        [](gpointer data, GClosure*) { delete static_cast<Tracker*>(data); }, GConnectFlags(0));
}

}  // namespace tarvik::app
