#!/usr/bin/env python3
"""The real program under Xvfb, read through the desktop's accessibility bus (AT-SPI) the way a
screen reader reads it: every control has a name, the help opened through the accessible action
of its picture reads as lines, "start" is pressed through its action, a stone is played with the
keyboard, and the board's cells, read as a table, say where the blue stone and the computer's
red answer lie; the stones, the marker's moves and the window's notices are heard as events. The run has its own session bus and accessibility bus, so it touches no desktop.

Usage: accessibility_e2e_test.py QUINTOR_BINARY"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import (STEP_SECONDS, focus_window, start_xvfb, still_running,  # noqa: E402
                      stop, x_window)

MENU = "menu: maak selecties en ...start..."
# (role, name) of controls that must be on the bus, named as a screen reader reads them.
EXPECTED = [
    ("frame", "Quintor"),
    ("push button", "openen"),
    ("push button", "bewaren"),
    ("push button", "ere-galerij"),
    ("push button", "help"),
    ("link", "bezoek website"),
    # A grouping with the table interface: a screen reader speaks the one cell on every move.
    ("panel", "speelbord"),
    ("status bar", MENU),
    ("push button", "start"),
    ("label", "kennisfile: nieuw"),
    ("label", "level: 0"),
    ("text", "nieuwe naam"),
    ("password text", "password"),
    ("push button", "OK"),
    ("radio button", "zelflerend"),
    ("radio button", "2 spelers"),
    ("radio button", "speler"),
    ("radio button", "computer"),
    ("push button", "laagste"),
    ("push button", "vorige"),
    ("push button", "volgende"),
    ("push button", "hoogste"),
    ("check box", "toon mutaties"),
    ("push button", "alle kennis verwijderen"),
    ("push button", "dit patroon verwijderen"),
]
CELL = re.compile(r"^[A-I][0-8], (leeg|rood|blauw)$")
# How long one call on the bus may take: a busy machine (or the sanitizers) may slow the program
# many times over.
CALL_MILLISECONDS = 30000


class Bus:
    """The accessibility client: pyatspi on the run's own session bus."""

    def __init__(self):
        import pyatspi  # noqa: E402 -- only once the bus address is in the environment
        from gi.repository import GLib

        self.pyatspi = pyatspi
        # A call that outlasts the client's default of under a second fails, and an event whose
        # source cannot be read in time is lost.
        pyatspi.setTimeout(CALL_MILLISECONDS, CALL_MILLISECONDS)
        self.context = GLib.MainContext.default()
        # (event type, role of the source, name of the source); of the focus changes only the
        # gains.
        self.heard = []

        def listen(event):
            try:
                if event.type.startswith("object:state-changed:focused") and not event.detail1:
                    return
                self.heard.append((event.type, event.source.getRoleName(), event.source.name))
            except Exception:  # the source may be gone already
                pass

        # (event type, role of the source, the text it reports) of every text change.
        self.texts = []

        def listen_text(event):
            try:
                self.texts.append((event.type, event.source.getRoleName(), str(event.any_data)))
            except Exception:
                pass

        self.listener = listen
        self.text_listener = listen_text
        pyatspi.Registry.registerEventListener(
            listen, "object:property-change:accessible-name", "object:state-changed:focused",
            "object:state-changed:showing")
        pyatspi.Registry.registerEventListener(listen_text, "object:text-changed")

    def pump(self):
        while self.context.iteration(False):
            pass

    def poll(self, what, check, seconds=STEP_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            result = check()
            if result:
                return result
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def window(self, title="Quintor"):
        """The shown top-level window of that title, or None."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for child in app:
                if child is not None and child.name == title and self.shown(child):
                    return child
        return None

    def shown(self, obj):
        return obj.getState().contains(self.pyatspi.STATE_SHOWING)

    def controls(self, root):
        """Every object under root, the board's cells left out (they are read as a table)."""
        found, stack = [], [root]
        while stack:
            obj = stack.pop()
            found.append(obj)
            if "Table" not in self.pyatspi.listInterfaces(obj):
                stack.extend(c for c in obj if c is not None)
        return found

    def find(self, root, role, name):
        for obj in self.controls(root):
            if obj.getRoleName() == role and obj.name == name:
                return obj
        return None


def cells(table):
    t = table.queryTable()
    return {(x, y): t.getAccessibleAt(y, x).name for y in range(9) for x in range(9)}


def main():
    binary = sys.argv[1]
    runtime = tempfile.mkdtemp(prefix="quintor-a11y-")
    xvfb, display = start_xvfb()
    bus_daemon = app = None
    try:
        os.environ.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        for name in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            os.environ.pop(name, None)
        # A session bus of the run's own; it starts the accessibility bus and its registry on
        # the first request, as their own process group, ended as one at the close.
        bus_daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, text=True, start_new_session=True)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus_daemon.stdout.readline().strip()

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        # Leak reports about the toolkit's own caches do not concern this run.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        # The listeners are on the registry before the program starts: the program asks the
        # registry which events are listened to once, as its bridge comes up, and hears of later
        # listeners only after that, so one registered in between would never be sent an event.
        bus = Bus()
        app = subprocess.Popen([binary], env=env)
        frame = bus.poll("the window on the accessibility bus",
                         lambda: still_running(app) and bus.window())
        bus.poll("the menu", lambda: bus.find(frame, "status bar", MENU))

        controls = [c for c in bus.controls(frame) if bus.shown(c)]
        listing = [(c.getRoleName(), c.name, c.description) for c in controls]
        unnamed = [entry for entry in listing if not entry[1] and entry[0] != "filler"]
        assert not unnamed, f"controls without a name: {unnamed}"
        missing = [e for e in EXPECTED if e not in [(role, name) for role, name, _ in listing]]
        assert not missing, f"not on the bus: {missing}\nall: {listing}"
        help_button = bus.find(frame, "push button", "help")
        assert help_button.description == "help / info", help_button.description
        table = bus.find(frame, "panel", "speelbord")
        t = table.queryTable()
        assert (t.nRows, t.nColumns, table.childCount) == (9, 9, 81)
        assert t.getColumnDescription(1) == "B" and t.getRowDescription(3) == "3"
        board = cells(table)
        assert board[(1, 3)] == "B3, leeg" and all(CELL.match(n) for n in board.values()), board
        print(f"accessibility e2e: {len(controls)} objects shown, all named")

        # Tab from the start goes over the toolbar, the game button and the name to the password
        # field, each in turn focused; typing and deleting there tell only the masking character,
        # and the field reads as no password.
        focus_window("^Quintor$")
        order = [bus.find(frame, role, name) for role, name in [
            ("push button", "openen"), ("push button", "bewaren"), ("push button", "ere-galerij"),
            ("push button", "help"), ("push button", "start"), ("text", "nieuwe naam"),
            ("password text", "password")]]

        def focused(obj):
            return obj.getState().contains(bus.pyatspi.STATE_FOCUSED)
        at = next((i for i, obj in enumerate(order) if focused(obj)), -1)
        for obj in order[at + 1:]:
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            bus.poll(f"the focus on {obj.name}", lambda: focused(obj))
        password = order[-1]
        text = password.queryText()
        subprocess.run(["xdotool", "type", "--delay", "50", "geheim7"], check=True)
        bus.poll("seven characters in the password field", lambda: text.characterCount == 7)
        subprocess.run(["xdotool", "key", "BackSpace"], check=True)
        bus.poll("six characters in the password field", lambda: text.characterCount == 6)
        bus.poll("the deletion heard", lambda: any(
            kind.startswith("object:text-changed:delete") for kind, role, _ in bus.texts
            if role == "password text"), 10)
        said = [(kind, data) for kind, role, data in bus.texts if role == "password text"]
        leaked = [(kind, data) for kind, data in said if set(data) & set("geheim7")]
        assert not leaked, f"the password was told: {leaked}"
        assert all(set(data) <= {"\u2022"} for _, data in said), said
        read = [text.getText(0, -1), password.name, str(password.description)]
        assert not any("geheim" in r for r in read), read
        print(f"accessibility e2e: Tab order to the password field; {len(said)} text events "
              f"there, all masked: {sorted(set(data for _, data in said))}")

        # The help, opened through its picture's accessible action, reads as lines of text; a
        # page turned with the keyboard reads as the new page.
        bus.find(frame, "push button", "help").queryAction().doAction(0)
        help_window = bus.poll("the help window", lambda: bus.window("quintor - help"))
        page = bus.find(help_window, "panel", "helptekst")
        first_page = [line.name for line in page]
        assert len(first_page) >= 5 and all(first_page), first_page
        focus_window("^quintor - help$")
        subprocess.run(["xdotool", "key", "Next"], check=True)
        bus.poll("the second help page", lambda: [line.name for line in page] != first_page)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        bus.poll("the help window closed", lambda: bus.window("quintor - help") is None)
        print(f"accessibility e2e: help page 1 read as {len(first_page)} lines, page 2 after it")

        # "start" through its accessible action, as a screen reader user presses it.
        start = bus.find(frame, "push button", "start")
        action = start.queryAction()
        assert action.getName(0) == "Press", action.getName(0)
        action.doAction(0)
        bus.poll("the marker on A0", lambda: t.getAccessibleAt(0, 0).getState().contains(
            bus.pyatspi.STATE_FOCUSED))

        # The stone with the keyboard: the marker to E4, then Enter.
        window = x_window("^Quintor$")
        subprocess.run(["xdotool", "mousemove", "--window", window, "600", "580"], check=True)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        for key, (x, y) in [("Right", (1, 0)), ("Right", (2, 0)), ("Right", (3, 0)),
                            ("Right", (4, 0)), ("Down", (4, 1)), ("Down", (4, 2)),
                            ("Down", (4, 3)), ("Down", (4, 4))]:
            subprocess.run(["xdotool", "key", key], check=True)
            bus.poll(f"the marker on {'ABCDEFGHI'[x]}{y}", lambda: t.getAccessibleAt(
                y, x).getState().contains(bus.pyatspi.STATE_FOCUSED))
        subprocess.run(["xdotool", "key", "Return"], check=True)
        bus.poll("the blue stone on E4", lambda: t.getAccessibleAt(4, 4).name == "E4, blauw")

        def red_stone():
            reds = [xy for xy, n in cells(table).items() if n.endswith(", rood")]
            return reds[0] if reds else None
        rx, ry = bus.poll("the computer's red stone", red_stone)
        red = f"{'ABCDEFGHI'[rx]}{ry}, rood"
        board = cells(table)
        assert sorted(n for n in board.values() if not n.endswith("leeg")) == \
            sorted(["E4, blauw", red]), board

        # What a screen reader heard on the way.
        renamed = "object:property-change:accessible-name"
        bus.poll("the stones announced", lambda: (renamed, "table cell", "E4, blauw") in bus.heard
                 and (renamed, "table cell", red) in bus.heard)
        focused = [n for kind, role, n in bus.heard
                   if kind.startswith("object:state-changed:focused") and role == "table cell"]
        for cell in ("A0", "B0", "E0", "E3", "E4"):
            assert any(n.startswith(cell + ",") for n in focused), (cell, focused)
        assert any(kind == renamed and role == "status bar" for kind, role, _ in bus.heard), \
            "the message line was not heard"
        # The computer's stone lies where the focus is not (the marker went on to the next empty
        # cell); the window's notice tells it, with the message of the new turn.
        bus.poll("the notice of the computer's stone", lambda: any(
            kind.startswith("object:state-changed:showing") and role == "notification" and
            name == red + ". blauw aan zet ..." for kind, role, name in bus.heard))
        print(f"accessibility e2e: E4 blue, the computer's answer {red}, "
              f"{len(bus.heard)} events heard")
    finally:
        if app:
            stop(app)
        if bus_daemon:
            stop(bus_daemon, group=True)
        stop(xvfb)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
