/* The floor the studio window is measured against (bench/startup): a GTK window
 * with a WebKitGTK view set up as the studio sets up its own (data and cache
 * folders, cache model, a secure custom scheme serving from memory, a reply
 * message handler, CPU rendering, the window's sizes), showing a one-line page.
 * With the argument "script" the line is written by a one-line script, so the
 * floor includes starting the page's script engine, as any studio page does.
 * Writes "startup: page loaded (N ms)" to standard error, as the studio does
 * with TARVIK_STARTUP_TRACE set. Built by bench/startup. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <string.h>
#include <time.h>

static const char static_page[] = "<!doctype html><title>Floor</title><p>Tarvik Print</p>";
static const char script_page[] =
    "<!doctype html><title>Floor</title><script>document.write('<p>Tarvik Print</p>')</script>";
static const char* page = static_page;
static struct timespec started;

static double elapsed_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - started.tv_sec) * 1e3 + (now.tv_nsec - started.tv_nsec) / 1e6;
}

static void serve_page(WebKitURISchemeRequest* request, gpointer data) {
  (void)data;
  GInputStream* stream = g_memory_input_stream_new_from_data(page, (gssize)strlen(page), NULL);
  webkit_uri_scheme_request_finish(request, stream, (gint64)strlen(page), "text/html");
  g_object_unref(stream);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  (void)view;
  (void)data;
  if (event == WEBKIT_LOAD_FINISHED) g_printerr("startup: page loaded (%.0f ms)\n", elapsed_ms());
}

static gboolean on_call(WebKitUserContentManager* manager, WebKitJavascriptResult* message, WebKitScriptMessageReply* reply,
                        gpointer data) {
  (void)manager;
  (void)message;
  (void)reply;
  (void)data;
  return FALSE;
}

int main(int argc, char** argv) {
  clock_gettime(CLOCK_MONOTONIC, &started);
  if (!gtk_init_check(&argc, &argv)) return 1;
  if (argc > 1 && strcmp(argv[1], "script") == 0) page = script_page;
  g_set_prgname("tarvik-floor");

  gchar* data_dir = g_build_filename(g_get_user_data_dir(), "tarvik-floor", NULL);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), "tarvik-floor", NULL);
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "tarvik", serve_page, NULL, NULL);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "tarvik");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tarvik");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::tarvik", G_CALLBACK(on_call), NULL);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tarvik", NULL);
  WebKitWebView* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, NULL));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_widget_set_size_request(GTK_WIDGET(view), 960, 640);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(view, "tarvik://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}
