/*
 * Shows a page's alert and confirm boxes as GTK message dialogs titled with the product's name.
 * The signal handler runs the dialog to its end before returning, so the script waits for the
 * answer.
 */
#include "app/window/script_dialogs.h"

#include "app/app_info.h"

namespace tarvik::app {

namespace {

gboolean show_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer parent) {
  WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
  // FALSE leaves other kinds, such as prompts, to WebKit's own handling.
  if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
  const bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
  // The message comes from the page, so it is passed through "%s"; a '%' in it must not be read as
  // a format.
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(parent), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                          confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                          webkit_script_dialog_get_message(dialog));
  gtk_window_set_title(GTK_WINDOW(box), product_name);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  const int response = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  // Closing the box without choosing OK gives another response and counts as a refusal.
  if (confirm) webkit_script_dialog_confirm_set_confirmed(dialog, response == GTK_RESPONSE_OK);
  return TRUE;
}

}  // namespace

void use_gtk_script_dialogs(WebKitWebView* view, GtkWindow* parent) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(show_script_dialog), parent);
}

}  // namespace tarvik::app
