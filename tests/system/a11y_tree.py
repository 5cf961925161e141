#!/usr/bin/env python3
"""The real catalogue read by a screen reader: the program runs on the demo disc under the
display of the system tests, inside a D-Bus session of its own (dbus-run-session) with the
accessibility bus of at-spi2-core. Through AT-SPI this finds the language pictures, the menu
keys and the page keys by their names in each language, presses them through the action
interface and checks that the page changed, as the program's trace tells it; then leaves as a
screen reader's user does: the page's Back key, the menu's exit key, at the end the exit dot.
A key pressed on the keyboard moves the focus, and the reader hears of it; no control that
takes the focus is without a name.

Usage: a11y_tree.py BIN_DIR
"""
import os
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

from systest import expect_clean_end, fail, running_catalogue, wait_for, write_demo_disc

BIN = sys.argv[1]


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(root):
    """Every node below root, without looking into windows that are not showing."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        try:
            yield node
            if node is not root and not showing(node) and node.getRole() == pyatspi.ROLE_WINDOW:
                continue
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue


def find(root, name, role=pyatspi.ROLE_PUSH_BUTTON):
    """The first showing node below root with this name and role."""
    for node in nodes(root):
        try:
            if node.name == name and node.getRole() == role and showing(node):
                return node
        except Exception:
            continue
    return None


def press(app, name):
    key = wait_for("the key '%s'" % name, lambda: find(app, name))
    action = key.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail("'%s' has no press action, only %s" % (name, names))
    action.doAction(names.index("press"))


def focus_announced(name, key):
    """Sends key to the focused window and waits for the reader to hear that the control
    called name took the focus."""
    heard = []

    def listener(event):
        try:
            if event.detail1 == 1 and event.source.name == name:
                heard.append(name)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
    try:
        subprocess.run(["xdotool", "key", key], check=True)
        context = GLib.MainContext.default()

        def pump():
            while context.iteration(False):
                pass
            return heard

        wait_for("the focus on '%s' announced" % name, pump, 15)
    finally:
        pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")


def nameless_stops(root):
    """The showing nodes below root that take the focus and have no name: a screen reader's
    user would land on them and hear nothing."""
    found = []
    for node in nodes(root):
        try:
            if (showing(node) and node.getState().contains(pyatspi.STATE_FOCUSABLE) and not node.name
                    and node.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG,
                                               pyatspi.ROLE_APPLICATION)):
                found.append(node.getRoleName())
        except Exception:
            continue
    return found


def pages(trace):
    try:
        with open(trace, encoding="utf-8") as f:
            return [line.rstrip("\n").split("\t", 1)[1] for line in f if line.startswith("page\t")]
    except FileNotFoundError:
        return []


def main(work):
    disc = os.path.join(work, "demo")
    write_demo_disc(BIN, disc)
    trace = os.path.join(work, "trace.txt")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", KT_TRACE=trace,
               QT_QPA_PLATFORM="xcb")
    with running_catalogue(BIN, disc, ["-ns"], env) as app_process:
        app = wait_for("the catalogue on the accessibility bus", lambda: application(app_process.pid))
        tours = [("Русский", "Выставки", "Каталог", "Rus", "Назад", "Выход"),
                 ("English", "Exhibitions", "Catalogue", "Eng", "Back", "Exit")]
        for language, second_key, catalogue, suffix, back, exit_key in tours:
            press(app, language)
            wait_for("the %s menu" % suffix, lambda: find(app, exit_key))
            # The menu opens at its first key; the arrow moves the focus to the second.
            focus_announced(second_key, "Right")
            press(app, catalogue)
            wait_for("the catalogue page (%s)" % suffix, lambda: "pagCatalogue" + suffix in pages(trace)[-1:])
            nameless = nameless_stops(app)
            if nameless:
                fail("the catalogue page (%s) has focus stops without a name: %s" % (suffix, nameless))
            press(app, back)
            wait_for("the menu page again (%s)" % suffix, lambda: pages(trace)[-1:] == ["abcPage1"])
            press(app, exit_key)
            wait_for("the menu to close (%s)" % suffix, lambda: find(app, exit_key) is None)
        press(app, "Выход / Exit")
        expect_clean_end(app_process, "the catalogue ended with")
    print("PASS: keys found and pressed by name in both languages", flush=True)


with tempfile.TemporaryDirectory() as work_dir:
    main(work_dir)
