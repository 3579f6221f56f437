#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A GTK 3 drag source, as GTK file managers are: gtk_drag_source.py X Y URI

Shows a 200 x 200 window at X, Y that drags URI as text/uri-list, prints
"ready" once it is shown and "finished OK" or "finished FAILED" when a drag
ends, then quits."""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402


def main():
    x, y, uri = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    window = Gtk.Window(title="drag source")
    window.set_default_size(200, 200)
    window.move(x, y)
    box = Gtk.EventBox()
    box.add(Gtk.Label(label="drumloop.wav"))
    window.add(box)
    box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    box.drag_source_add_uri_targets()
    box.connect("drag-data-get", lambda _w, _c, data, _i, _t: data.set_uris([uri]))
    result = {"failed": False}

    def failed(*_):
        result["failed"] = True
        return True

    def ended(*_):
        print("finished FAILED" if result["failed"] else "finished OK", flush=True)
        GLib.timeout_add(100, Gtk.main_quit)

    box.connect("drag-failed", failed)
    box.connect("drag-end", ended)
    window.connect("map-event", lambda *_: print("ready", flush=True))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


main()
