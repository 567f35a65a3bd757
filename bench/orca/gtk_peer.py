#!/usr/bin/python3
"""The GTK peer of the screen-reader benchmark: a GTK 3 window ("GtkRef") whose key o opens the
GTK file chooser (as zenity --file-selection shows it) on the directory given, as ours opens its
Open-file dialog from the File menu.

gtk_peer.py DIR
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

directory = sys.argv[1]


def key(window, event):
    if event.string != "o":
        return False
    chooser = Gtk.FileChooserDialog(title="Open File", parent=window, action=Gtk.FileChooserAction.OPEN)
    chooser.add_buttons("_Cancel", Gtk.ResponseType.CANCEL, "_Open", Gtk.ResponseType.ACCEPT)
    chooser.set_current_folder(directory)
    chooser.run()
    chooser.destroy()
    return True


window = Gtk.Window(title="GtkRef")
window.set_default_size(400, 300)
window.connect("key-press-event", key)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
