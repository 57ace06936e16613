#include "app/window/window_geometry.h"

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <iostream>
#include <optional>
#include <string>

#include "app/bridge/window_state.h"

namespace tarvik::app {
namespace {

// How long a new size must stand before it counts as one a restore brings
// back. Some window managers (cwm, for one) resize a window they maximise
// before they mark it maximised, so that resize looks like the user's own; the
// state change follows within milliseconds.
constexpr guint settle_ms = 500;

struct Geometry {
  int width = 0;
  int height = 0;
  std::optional<int> x;
  std::optional<int> y;
};

struct Tracker {
  WindowState state;  // the unmaximised size and position: what a restore brings back
  // Seen while unmaximised, kept once it has stood for settle_ms (the timeout `settle`).
  std::optional<Geometry> pending;
  guint settle = 0;
};

std::string state_file() {
  gchar* path = g_build_filename(g_get_user_data_dir(), "tarvik-print", "window-state.json", nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

Geometry current_geometry(GtkWindow* window) {
  Geometry geometry;
  gtk_window_get_size(window, &geometry.width, &geometry.height);
  // Wayland keeps positions from applications; only X11 tells.
  bool positions = true;
#ifdef GDK_WINDOWING_WAYLAND
  positions = !GDK_IS_WAYLAND_WINDOW(gtk_widget_get_window(GTK_WIDGET(window)));
#endif
  if (positions) {
    int x = 0, y = 0;
    gtk_window_get_position(window, &x, &y);
    geometry.x = x;
    geometry.y = y;
  }
  return geometry;
}

void keep_pending(Tracker* tracker) {
  if (!tracker->pending) return;
  tracker->state.width = tracker->pending->width;
  tracker->state.height = tracker->pending->height;
  if (tracker->pending->x) {
    tracker->state.x = tracker->pending->x;
    tracker->state.y = tracker->pending->y;
  }
  tracker->pending.reset();
}

void cancel_settle(Tracker* tracker) {
  if (tracker->settle) g_source_remove(tracker->settle);
  tracker->settle = 0;
}

gboolean on_settled(gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  tracker->settle = 0;
  keep_pending(tracker);
  return G_SOURCE_REMOVE;
}

// Notes the window's geometry now, to keep once it has stood for settle_ms.
void note_geometry(Tracker* tracker, GtkWindow* window) {
  tracker->pending = current_geometry(window);
  cancel_settle(tracker);
  tracker->settle = g_timeout_add(settle_ms, on_settled, tracker);
}

gboolean on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  if (tracker->state.maximized || gtk_window_is_maximized(window)) return FALSE;
  note_geometry(tracker, window);
  return FALSE;
}

gboolean on_window_state(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (maximized == tracker->state.maximized) return FALSE;
  tracker->state.maximized = maximized;
  if (maximized) {
    // What came just before was the window manager's own resize.
    cancel_settle(tracker);
    tracker->pending.reset();
  } else {
    // The restoring resize may have come while the window was still maximised.
    note_geometry(tracker, GTK_WINDOW(widget));
  }
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* tracker = static_cast<Tracker*>(data);
  // A resize just before closing counts: the window is gone before it could settle.
  cancel_settle(tracker);
  if (!tracker->state.maximized) keep_pending(tracker);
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
