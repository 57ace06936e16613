/*
 * Opens the studio's GTK window around a WebKit view and runs the main loop until the window is
 * destroyed. run_studio_window builds the parts and connects the callbacks, which share one Studio
 * on its stack. Page messages go through on_call to the command queue, and their answers return
 * through an idle callback. Label files wait in the Studio until the first load finishes. Failures
 * after the window is made and the self-check end the same way: they set the exit code, then
 * destroy the window, which stops the loop.
 */
#include "app/window/studio_window.h"

#include <fmt/format.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-unix.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_info.h"
#include "app/bridge/bridge_call.h"
#include "app/bridge/command_router.h"
#include "app/bridge/embedded_files.h"
#include "app/bridge/opener.h"
#include "app/bridge/page_scripts.h"
#include "app/window/app_scheme.h"
#include "app/window/downloads.h"
#include "app/window/gtk_compat.h"
#include "app/window/script_dialogs.h"
#include "app/window/self_check.h"
#include "app/window/window_geometry.h"

namespace tarvik::app {

namespace {

constexpr const char* window_label = "main";
constexpr int initial_width = 1200;
constexpr int initial_height = 800;
constexpr int minimum_width = 960;
constexpr int minimum_height = 640;

struct Studio {
  explicit Studio(platform::Platform& p) : platform(p), opener(system_opener(p.launcher)) {}

  platform::Platform& platform;
  Opener opener;
  // Held by pointer so that run_studio_window can end it with reset() while the platform, the
  // opener and the other fields still exist.
  std::unique_ptr<CommandRouter> queue = std::make_unique<CommandRouter>();
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool page_shown = false;
  bool first_call_seen = false;
  bool trace_startup = false;
  int exit_code = 0;
  // Label files that came before the page was there to take them.
  std::vector<LabelFileArg> waiting_labels;
};

// Set while the executable loads, before main.
const auto process_started = std::chrono::steady_clock::now();

// TARVIK_STARTUP_TRACE=1: start-up steps on standard error, with the time since
// the process started (bench/startup reads them).
void trace(Studio* studio, std::string_view step) {
  if (!studio->trace_startup) return;
  auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - process_started);
  std::cerr << fmt::format("startup: {} ({:.0f} ms)", step, elapsed.count()) << std::endl;
}

void report_failure(std::string_view reason) {
  std::cerr << "tarvik-print: cannot open the studio window: " << reason
            << "\nRun `tarvik-print serve` to use the studio in a web browser instead.\n";
}

// Works from inside a callback: destroying the window stops the main loop, and run_studio_window
// then returns the code set here. The window must exist, so earlier failures return 1 directly.
void close_with_failure(Studio* studio, std::string_view reason) {
  report_failure(reason);
  studio->exit_code = 1;
  gtk_widget_destroy(studio->window);
}

// ---- the command bridge ----------------------------------------------------

// A call's answer travels back to the UI thread, where the page's reply lives.
struct PendingAnswer {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::string envelope;
};

// Takes ownership of the PendingAnswer and gives back the references on_call took. As an idle
// callback it runs once; on_call also calls it directly for calls it refuses, being on the UI
// thread already.
gboolean deliver_answer(gpointer data) {
  std::unique_ptr<PendingAnswer> answer(static_cast<PendingAnswer*>(data));
  JSCValue* value = jsc_value_new_string(answer->context, answer->envelope.c_str());
  webkit_script_message_reply_return_value(answer->reply, value);
  g_object_unref(value);
  webkit_script_message_reply_unref(answer->reply);
  g_object_unref(answer->context);
  return G_SOURCE_REMOVE;
}

// TRUE tells WebKit that the reply is taken care of, even when it comes later. A message that is
// no string, or whose text does not parse, is answered at once with an error envelope and does not
// reach the queue.
gboolean on_call(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* studio = static_cast<Studio*>(data);
  if (!studio->first_call_seen) trace(studio, "first invoke");
  studio->first_call_seen = true;

  // The extra references keep the reply and its context alive after this handler returns, since
  // the answer may come later.
  auto* answer = new PendingAnswer{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), {}};
  if (!jsc_value_is_string(message)) {
    answer->envelope = answer_envelope(fail("The call is not a JSON object"));
    deliver_answer(answer);
    return TRUE;
  }
  gchar* text = jsc_value_to_string(message);
  auto call = parse_bridge_call(text);
  g_free(text);
  if (!call) {
    answer->envelope = answer_envelope(std::move(call).take_error());
    deliver_answer(answer);
    return TRUE;
  }
  studio->queue->post(std::move(call).value(), [studio, answer](const BridgeCall& call) {
    // Just the text is made here; the JavaScript value waits for the UI thread, which g_idle_add
    // can reach from another thread.
    answer->envelope = answer_envelope(run_bridge_call(call, studio->platform, studio->opener));
    g_idle_add(deliver_answer, answer);
  });
  return TRUE;
}

// ---- where the page may go -------------------------------------------------

// No second window: new-window requests (a link's target, window.open) take
// the opener's road.
void hand_to_opener(Studio* studio, std::string uri) {
  // The task owns its copy of the address, as it may run after the caller's string is gone. A
  // failed open is reported on standard error, not to the page.
  studio->queue->post_ordered([studio, uri = std::move(uri)] {
    if (auto opened = studio->opener.open_url(uri); !opened) std::cerr << "tarvik-print: " << opened.error() << "\n";
  });
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  hand_to_opener(static_cast<Studio*>(data), webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  return nullptr;
}

// TRUE means the decision is made here, FALSE leaves it to WebKit. For example, a link that is
// neither an app address nor on the list below is ignored when followed in place, and the studio
// stays; aimed at a new window, it is ignored here but goes to the opener.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* studio = static_cast<Studio*>(data);
  // Responses come first because a response decision is not a navigation decision, so the cast
  // further down would be wrong for it.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // A data: address let through below may be saved, never shown in place of the studio.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    std::string_view uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
    if (uri.starts_with("data:") && webkit_response_policy_decision_is_main_frame_main_resource(response)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    hand_to_opener(studio, uri);
    return TRUE;
  }
  // data: is let through for links with a download name (WebKit turns those into
  // downloads without asking about the response); the response check above
  // refuses showing one.
  if (is_app_uri(uri) || uri == "about:blank" || uri == "about:srcdoc" || uri.starts_with("data:")) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// ---- label files and second starts -----------------------------------------

void hand_label_to_page(Studio* studio, const LabelFileArg& label) {
  // Before the first load ends, a script could run in a document the load then replaces, so the
  // label waits for on_load_changed.
  if (!studio->page_shown) {
    studio->waiting_labels.push_back(label);
    return;
  }
  std::string script = open_label_script(label);
  webkit_web_view_evaluate_javascript(studio->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

struct InstanceWatch {
  Studio* studio;
  platform::InstanceListener* listener;
};

// Runs on the main loop when the listener's handle is readable, so it may touch the window and the
// page directly. The text the lambda returns is the answer to the later start; a request that
// cannot be read is refused before the window is raised. The watch then stays for further starts.
gboolean on_second_start(gint, GIOCondition, gpointer data) {
  auto* watch = static_cast<InstanceWatch*>(data);
  Studio* studio = watch->studio;
  watch->listener->answer_one([studio](const std::string& request) -> std::string {
    auto handover = read_handover(request);
    if (!handover) return handover_refused;
    gtk_window_present(GTK_WINDOW(studio->window));
    if (handover->label) hand_label_to_page(studio, *handover->label);
    return handover_done;
  });
  return G_SOURCE_CONTINUE;
}

// ---- the page's life -------------------------------------------------------

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* studio = static_cast<Studio*>(data);
  // The first finished load is the one that counts: a reload after a crash brings neither a second
  // self-check nor new load lines in the trace.
  if (studio->page_shown) return;
  if (event == WEBKIT_LOAD_COMMITTED) trace(studio, "page committed");
  if (event != WEBKIT_LOAD_FINISHED) return;
  // Set before the loop, or hand_label_to_page would put the labels back in the list. exchange
  // empties the list first, so the loop walks a vector that nothing else changes.
  studio->page_shown = true;
  trace(studio, "page loaded");
  for (const auto& label : std::exchange(studio->waiting_labels, {})) hand_label_to_page(studio, label);
  if (self_check_requested()) {
    run_self_check(view, [studio](int code) {
      studio->exit_code = code;
      gtk_widget_destroy(studio->window);
    });
  }
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* studio = static_cast<Studio*>(data);
  // FALSE lets WebKit show its own error page. A failed app address before the first finished load
  // closes the window instead, since there is then no studio to show.
  if (studio->page_shown || !is_app_uri(uri)) return FALSE;
  close_with_failure(studio, fmt::format("the studio page did not load ({})", error ? error->message : "no reason"));
  return TRUE;
}

// Before the first finished load this ends the program with code 1, as reloading could repeat the
// failure without end. Later, the page has worked once, so it is loaded again and page_shown stays
// true.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* studio = static_cast<Studio*>(data);
  const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "ended unexpectedly";
  if (!studio->page_shown) {
    close_with_failure(studio, fmt::format("the web view's process {}", why));
    return;
  }
  std::cerr << "tarvik-print: the web view's process " << why << "; reloading the studio\n";
  webkit_web_view_reload(view);
}

// ---- building the window ---------------------------------------------------

WebKitWebContext* make_context() {
  // Local storage lives here, so the front end's state survives restarts.
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "tarvik-print", nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), "tarvik-print", nullptr);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", data_dir,
                                                                   "base-cache-directory", cache_dir, nullptr);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // Every file comes from memory; a browser-sized cache only costs memory.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The context must know the scheme before a view made from it loads app_start_url.
  register_app_scheme(context);
  return context;
}

// The icon is optional: when the file is absent or cannot be decoded, the window goes without it.
void set_icon(GtkWindow* window) {
  const EmbeddedFile* icon = resolve_page_file("/tarvik-mark.png", embedded_files());
  if (!icon) return;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(icon->bytes.data()), icon->bytes.size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
}

// Returns null when the message handler cannot be registered. on_call is connected first, so a
// message cannot arrive with nobody listening; the part after :: limits it to messages for this
// one handler name.
WebKitWebView* make_view(WebKitWebContext* context, Studio* studio) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, fmt::format("script-message-with-reply-received::{}", window_message_handler).c_str(),
                   G_CALLBACK(on_call), studio);
  if (!compat::register_message_handler(content, window_message_handler)) {
    g_object_unref(content);
    return nullptr;
  }
  std::string script = window_page_script();
  // Injected at document start, so it runs before the page's own scripts, and in the top frame
  // alone, so embedded frames do not get it.
  WebKitUserScript* user_script =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, nullptr));
  g_object_unref(content);
  // No window is ever created: every new-window request goes to the opener, so
  // the popup blocker would only drop requests made after an await.
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // A 2D studio draws fine on the CPU; composited GL rendering costs about 80 MB
  // more in the web process (a software GL stack where there is no GPU).
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return view;
}

}  // namespace

int run_studio_window(platform::Platform& platform, const WindowStart& start) {
  // gtk_init would end the process when there is no display; the _check form returns, so a message
  // can be given first.
  if (!gtk_init_check(nullptr, nullptr)) {
    report_failure("no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?)");
    return 1;
  }
  g_set_prgname("tarvik-print");
  g_set_application_name(product_name);

  Studio studio(platform);
  const char* trace_env = std::getenv("TARVIK_STARTUP_TRACE");
  // Unset, empty and "0" leave tracing off; "1" turns it on, and so does other text, such as "no".
  studio.trace_startup = trace_env && *trace_env && std::string_view(trace_env) != "0";

  trace(&studio, "display opened");
  WebKitWebContext* context = make_context();
  trace(&studio, "context made");
  studio.view = make_view(context, &studio);
  trace(&studio, "view made");
  if (!studio.view) {
    report_failure("the web view could not be created");
    g_object_unref(context);
    return 1;
  }

  studio.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(studio.window);
  gtk_widget_set_name(studio.window, window_label);
  gtk_window_set_role(window, window_label);
  gtk_window_set_title(window, product_name);
  gtk_window_set_default_size(window, initial_width, initial_height);
  // The front end relies on at least this much room.
  gtk_widget_set_size_request(GTK_WIDGET(studio.view), minimum_width, minimum_height);
  set_icon(window);
  // Comes after the default size, so a saved one replaces it: with 1400 by 900 on record, 1200 by
  // 800 is dropped.
  remember_window_geometry(window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(studio.view));
  ask_where_downloads_go(context, window);
  use_gtk_script_dialogs(studio.view, window);

  // Connected before the load starts, so that its first events and failures are seen.
  g_signal_connect(studio.view, "decide-policy", G_CALLBACK(on_decide_policy), &studio);
  g_signal_connect(studio.view, "create", G_CALLBACK(on_create), &studio);
  g_signal_connect(studio.view, "load-changed", G_CALLBACK(on_load_changed), &studio);
  g_signal_connect(studio.view, "load-failed", G_CALLBACK(on_load_failed), &studio);
  g_signal_connect(studio.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &studio);
  g_signal_connect(studio.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  if (start.label) studio.waiting_labels.push_back(*start.label);
  // Lives on the stack while the loop runs; its source is removed before this function returns, so
  // on_second_start does not get a dead pointer.
  InstanceWatch watch{&studio, start.instance};
  guint watch_source = start.instance ? g_unix_fd_add(start.instance->handle(), G_IO_IN, on_second_start, &watch) : 0;

  webkit_web_view_load_uri(studio.view, app_start_url);
  trace(&studio, "load started");
  gtk_widget_show_all(studio.window);
  trace(&studio, "window shown");
  gtk_main();
  if (watch_source) g_source_remove(watch_source);

  // Runs under way stop at their next label; calls still waiting are dropped.
  studio.queue.reset();
  g_object_unref(context);
  // 0 after an ordinary close, 1 after close_with_failure, or the self-check's code.
  return studio.exit_code;
}

}  // namespace tarvik::app
