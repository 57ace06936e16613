/*
 * Gives each download of a WebKit context a place to be saved. A handler on the context sees a
 * download start and connects a second one to it, which picks the destination when WebKit asks.
 * The parent window travels through both as a plain pointer, so it must outlive them.
 */
#include "app/window/downloads.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/window/gtk_compat.h"

namespace tarvik::app {

namespace {

// TARVIK_SAVE_DIALOG_ANSWER=<folder> answers each save dialog with
// <folder>/<proposed name> without showing it, so tests can follow a download.
gboolean choose_destination(WebKitDownload* download, gchar* suggested_name, gpointer parent) {
  // A missing or empty proposal becomes "download", so the dialog and the path get a usable name.
  std::string name = suggested_name && *suggested_name ? suggested_name : "download";
  if (const char* answer = std::getenv("TARVIK_SAVE_DIALOG_ANSWER"); answer && *answer) {
    gchar* path = g_build_filename(answer, name.c_str(), nullptr);
    std::cout << "save dialog: " << name << std::endl;
    // No dialog asks about replacing a file on this path, so a repeated run overwrites the earlier
    // one.
    webkit_download_set_allow_overwrite(download, TRUE);
    compat::set_download_destination(download, path);
    g_free(path);
    return TRUE;
  }

  // Created without a visible parent's ownership, so the reference is given back by the unref
  // below.
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Save File", GTK_WINDOW(parent),
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
  // GLib returns null when no download folder is set; the chooser then keeps its own starting
  // folder.
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    gtk_file_chooser_set_current_folder(files, folder);
  }
  gtk_file_chooser_set_current_name(files, name.c_str());
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(files);
    // The dialog has already asked about replacing an existing file.
    webkit_download_set_allow_overwrite(download, TRUE);
    if (path) compat::set_download_destination(download, path);
    g_free(path);
  } else {
    // Closing or cancelling the dialog ends the download, which would otherwise have no
    // destination.
    webkit_download_cancel(download);
  }
  g_object_unref(chooser);
  // TRUE tells WebKit the signal is dealt with, also after a cancel.
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer parent) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(choose_destination), parent);
}

}  // namespace

void ask_where_downloads_go(WebKitWebContext* context, GtkWindow* parent) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), parent);
}

}  // namespace tarvik::app
