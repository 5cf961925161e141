#!/usr/bin/env python3
"""The kiosk on a large screen: the real catalogue started with --kiosk on the demo disc, on an
X server of its own whose screen is three menus wide and high. The menu, the largest window,
fills the screen exactly, the title window is scaled by the same factor and centred, black
all round; a click opens the menu at the scaled place, the menu's exit key leads back to the
title screen, idle time (KT_KIOSK_IDLE_SECONDS) closes an open menu, the exit dot leaves the
program running, and Ctrl+Alt+Q ends it. The program, started again at the kiosk's scale, is
still listed under its own name.

Usage: kiosk_screen.py BIN_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

from systest import expect_clean_end, fail, running_catalogue, wait_for, write_demo_disc

BIN = sys.argv[1]
SCALE = 3
MENU = (690, 499)
TITLE = (528, 499)
SCREEN = (MENU[0] * SCALE, MENU[1] * SCALE)


def run(env, *args):
    return subprocess.run(list(args), env=env, capture_output=True, text=True).stdout


def windows(env, pid):
    """The program's shown windows as (x, y, width, height)."""
    found = []
    for wid in run(env, "xdotool", "search", "--onlyvisible", "--pid", str(pid)).split():
        shell = dict(line.split("=", 1) for line in run(env, "xdotool", "getwindowgeometry", "--shell", wid).split())
        if "X" not in shell:
            continue   # gone since the search
        found.append((int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])))
    return sorted(found)


def pixel(env, x, y):
    """The colour at x, y as "(red,green,blue)"."""
    out = run(env, "import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "txt:-")
    return out.splitlines()[-1].split()[1] if out else ""


def start_server(work):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def main(work):
    disc = os.path.join(work, "demo")
    write_demo_disc(BIN, disc)
    server, display = start_server(work)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", KT_KIOSK_IDLE_SECONDS="4")
    env.pop("QT_SCALE_FACTOR", None)
    env.pop("KT_KIOSK_SCALE", None)
    try:
        with running_catalogue(BIN, disc, ["--kiosk", "-ns"], env) as app:
            title_w, title_h = TITLE[0] * SCALE, TITLE[1] * SCALE
            title = ((SCREEN[0] - title_w) // 2, 0, title_w, title_h)
            backdrop = (0, 0) + SCREEN
            shown = wait_for("the title window and the backdrop",
                             lambda: (lambda w: w if title in w and backdrop in w else None)(windows(env, app.pid)))
            print("windows:", shown, flush=True)
            # Started again at the kiosk's scale, the process keeps its name in process lists.
            with open("/proc/%d/comm" % app.pid) as comm:
                name = comm.read().strip()
            if name != "catalogue":
                fail("the kiosk's process is listed as %r" % name)
            # Black beside the title window, the title picture inside it.
            beside = pixel(env, 5, SCREEN[1] // 2)
            if beside != "(0,0,0)":
                fail("the screen beside the title window is not black: %s" % beside)
            inside = pixel(env, SCREEN[0] // 2, SCREEN[1] // 2)
            if inside in ("(0,0,0)", ""):
                fail("the title window does not show its picture: %s" % inside)

            def click(x, y):
                run(env, "xdotool", "mousemove", str(x), str(y), "click", "1")

            def menu_shown():
                # The menu fills the screen as the backdrop does: it shows as a third window.
                return len(windows(env, app.pid)) >= 3

            # The English picture (16, 400, 63 x 50 on the unscaled title window).
            click(title[0] + (16 + 30) * SCALE, (400 + 25) * SCALE)
            wait_for("the menu", menu_shown)
            if windows(env, app.pid).count(backdrop) != 2:
                fail("the menu does not fill the screen: %s" % windows(env, app.pid))
            # The exit key (597, 422, 86 x 72 on the menu) leads back to the title screen.
            click((597 + 43) * SCALE, (422 + 36) * SCALE)
            wait_for("the menu to close by its exit key", lambda: not menu_shown(), 10)
            if app.poll() is not None:
                fail("the exit key ended the program")
            # Idle time closes an open menu.
            click(title[0] + (16 + 30) * SCALE, (400 + 25) * SCALE)
            wait_for("the menu again", menu_shown)
            opened = time.monotonic()
            wait_for("the idle return to the title screen", lambda: not menu_shown(), 30)
            if time.monotonic() - opened < 3.0:
                fail("the menu closed before the idle time")
            # The exit dot (8, 8, 8 x 8) leaves the program running.
            click(title[0] + 12 * SCALE, 12 * SCALE)
            time.sleep(1.5)
            if app.poll() is not None:
                fail("the exit dot ended the program")
            if title not in windows(env, app.pid):
                fail("the title window went with the exit dot")
            run(env, "xdotool", "key", "ctrl+alt+q")
            expect_clean_end(app, "Ctrl+Alt+Q ended the program with")
    finally:
        server.terminate()
        server.wait()
    print("PASS: kiosk scaling, exit key, idle return, exit dot and Ctrl+Alt+Q", flush=True)


with tempfile.TemporaryDirectory() as work_dir:
    main(work_dir)
