#!/usr/bin/env python3
"""The real program under Xvfb with the Orca screen reader, played with the keyboard alone;
what Orca would say is read from its debug log (speech goes to speech-dispatcher's dummy
module). Tab speaks the toolbar, the game button and the fields in turn; typing a password
speaks none of its characters; every arrow key on the board speaks the one cell under the
marker; every stone is named with its colour, the player's own and the computer's reply, and
the computer's choice blinks without a word; the end of a game says who won and names the five;
Ctrl+S saves the knowledge. Each step waits for the state it needs (a spoken text, a focused
cell), never for a change from an earlier picture.

The run never touches a screen reader it did not start: its Orca runs under a name of its own,
in a session of its own, with its own runtime, settings and data folders and its own session
bus, beside a stand-in for the user's own Orca (a process named "orca" of the same user) that
must run on untouched; `--beside-user-orca` checks only that, without the program.

Usage: orca_e2e_test.py QUINTOR_BINARY QUINTOR_LAB_BINARY | --beside-user-orca"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import STEP_SECONDS, focus_window, start_xvfb, still_running, stop  # noqa: E402
from knowledge_e2e_test import blue_move, five_of  # noqa: E402

NAME = "Orca1"
PASSWORD = "geheim7"
PLAYERS = [f"Speler{n}" for n in range(1, 31)]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")
CELL = re.compile(r"^[A-I][0-8], (leeg|rood|blauw)\.?$")
# Starts Orca with its debug output in the file argv[1], written line by line, its settings in
# the folder argv[2] and the process name argv[3]. Orca names its process "orca" and refuses to
# start while another "orca" of the user runs; taking over would end the user's own. This one
# runs alone on buses of its own, so it takes a name of its own and looks for no other.
ORCA_LAUNCHER = '''import builtins, sys
log, prefs, process_name = sys.argv[1:4]
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if str(file) == log and "w" in mode:
        return real_open(file, mode, 1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
script = {"__name__": "quintor_orca", "__file__": "/usr/bin/orca"}
with real_open("/usr/bin/orca") as f:
    exec(compile(f.read(), "/usr/bin/orca", "exec"), script)
name_process = script["setProcessName"]
script["setProcessName"] = lambda name: name_process(process_name)
script["otherOrcas"] = lambda: []
sys.argv = [process_name, "--debug-file", log, "--user-prefs", prefs]
sys.exit(script["main"]())
'''
ORCA_NAME = "quintor-orca"
# A stand-in for the user's own screen reader: a process named "orca" of the same user, in a
# session of its own, that notes every signal it can catch in the file argv[1].
USER_ORCA = '''import ctypes, signal, sys
ctypes.CDLL("libc.so.6").prctl(15, b"orca", 0, 0, 0)
def noted(signum, frame):
    with open(sys.argv[1], "a") as f:
        f.write(f"{signum}\\n")
for s in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1,
          signal.SIGUSR2):
    signal.signal(s, noted)
print("ready", flush=True)
while True:
    signal.pause()
'''


def name_of(x, y):
    return f"{'ABCDEFGHI'[x]}{y}"


class Orca:
    """What Orca said, from its debug log: one entry per utterance."""

    def __init__(self, log):
        self.log = log
        self.read = 0

    def said(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, errors="replace") as f:
            return [m.group(1) for line in f for m in [SPOKEN.search(line)] if m]

    def mark(self):
        """Where the speech after this moment starts."""
        return len(self.said())

    def since(self, mark):
        return self.said()[mark:]

    def hear(self, what, mark, check, seconds=STEP_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            said = self.since(mark)
            if check(said):
                return said
            time.sleep(0.1)
        raise AssertionError(f"Orca did not say {what}; it said {self.since(mark)}")

    def hear_text(self, text, mark, seconds=STEP_SECONDS):
        return self.hear(repr(text), mark, lambda said: any(text in s for s in said), seconds)


class Bus:
    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()

    def poll(self, what, check, seconds=STEP_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.context.iteration(False):
                pass
            try:
                result = check()
            except AssertionError:  # the program has ended
                raise
            except Exception:  # an object may go while it is read
                result = None
            if result:
                return result
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def window(self, title="Quintor"):
        for app in self.pyatspi.Registry.getDesktop(0):
            for child in app or []:
                if child is not None and child.name == title and \
                        child.getState().contains(self.pyatspi.STATE_SHOWING):
                    return child
        return None

    def find(self, root, role, name=None, pattern=None):
        stack = [root]
        while stack:
            obj = stack.pop()
            if obj.getRoleName() == role and (name is None or obj.name == name) and \
                    (pattern is None or re.search(pattern, obj.name)):
                return obj
            if "Table" not in self.pyatspi.listInterfaces(obj):
                stack.extend(c for c in obj if c is not None)
        return None


def line_words(cells, at, dx, dy, title):
    """What a reading key says of the line through `at`: its stones only."""
    x, y = at
    while 0 <= x - dx < 9 and 0 <= y - dy < 9:
        x, y = x - dx, y - dy
    stones = []
    while 0 <= x < 9 and 0 <= y < 9:
        if cells[(x, y)]:
            stones.append(f"{name_of(x, y)} {'rood' if cells[(x, y)] == 1 else 'blauw'}")
        x, y = x + dx, y + dy
    return f"{title}: {', '.join(stones)}" if stones else f"{title} leeg"


def read_keys(orca_log, board, marker):
    """The reading keys, each heard as it reads the board, the marker left where it is."""
    cells, at = board(), marker()
    ordered = sorted(cells, key=lambda c: (c[1], c[0]))
    reds = ", ".join(name_of(*c) for c in ordered if cells[c] == 1) or "geen"
    blues = ", ".join(name_of(*c) for c in ordered if cells[c] == 2) or "geen"
    expected = [
        ("r", line_words(cells, at, 1, 0, f"rij {at[1]}")),
        ("k", line_words(cells, at, 0, 1, f"kolom {'ABCDEFGHI'[at[0]]}")),
        ("n", f"rood: {reds}"),
        ("m", f"blauw: {blues}"),
        ("l", "laatste zet: rood "),
        ("x", "diagonaal "),
        ("w", f"blauw aan zet ..., stenen: {sum(1 for v in cells.values() if v)}, "
              f"kader op {name_of(*at)}"),
    ]
    for name, words in expected:
        mark = orca_log.mark()
        key(name)
        said = orca_log.hear_text(words, mark)
        print(f"orca e2e: reading key {name}: {next(x for x in said if words in x)!r}")
    assert marker() == at, "a reading key moved the marker"


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)


class Session:
    """A screen reader of the run's own: Xvfb, a D-Bus session bus and Orca, with runtime,
    settings and data folders in a scratch folder, beside a stand-in for the user's own Orca.
    On leaving, everything the run started is stopped, and the stand-in must still run, sent
    no signal."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="quintor-orca-")
        self.log = os.path.join(self.tmp, "orca-debug.out")
        self.orca_log = Orca(self.log)
        self.xvfb = self.bus_daemon = self.orca = self.user_orca = None
        self.signals = os.path.join(self.tmp, "user-orca-signals")

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _start(self):
        tmp = self.tmp
        # The stand-in starts in the caller's environment, as the user's screen reader runs.
        script = os.path.join(tmp, "user_orca.py")
        with open(script, "w") as f:
            f.write(USER_ORCA)
        self.user_orca = subprocess.Popen([sys.executable, script, self.signals],
                                          stdout=subprocess.PIPE, text=True,
                                          start_new_session=True)
        assert self.user_orca.stdout.readline().strip() == "ready"
        seen = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                              capture_output=True, text=True).stdout.split()
        assert str(self.user_orca.pid) in seen, "the stand-in is not seen as an orca"

        home = os.path.join(tmp, "home")
        runtime = os.path.join(tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        # speech-dispatcher with the dummy module only: nothing is played, Orca logs what it
        # says.
        speechd = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
        prefs = os.path.join(home, ".local", "share", "orca")
        os.makedirs(prefs)
        self.xvfb, display = start_xvfb()
        os.environ.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=home,
                          XDG_CONFIG_HOME=os.path.join(home, ".config"),
                          XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                          XDG_CACHE_HOME=os.path.join(home, ".cache"),
                          XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        for name in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                     "SPEECHD_ADDRESS", "XDG_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ.pop(name, None)
        self.bus_daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, text=True, start_new_session=True)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus_daemon.stdout.readline().strip()
        # Orca writes its debug file through a buffer; a line-buffered one lets each utterance
        # be read as it is said.
        launcher = os.path.join(tmp, "orca_line_buffered.py")
        with open(launcher, "w") as f:
            f.write(ORCA_LAUNCHER)
        self.orca = subprocess.Popen([sys.executable, launcher, self.log, prefs, ORCA_NAME],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.orca_log.hear_text("Screen reader on", 0)
        with open(f"/proc/{self.orca.pid}/comm") as f:
            assert f.read().strip() == ORCA_NAME, "Orca runs under the name orca"

    def __exit__(self, kind, value, trace):
        for group in (self.orca, self.bus_daemon):
            if group:
                stop(group, group=True)
        if self.xvfb:
            stop(self.xvfb)
        if os.environ.get("QUINTOR_KEEP_ORCA_LOG") and os.path.exists(self.log):
            shutil.copy(self.log, os.environ["QUINTOR_KEEP_ORCA_LOG"])
        try:
            if self.user_orca:
                alive = self.user_orca.poll() is None
                noted = open(self.signals).read().split() if os.path.exists(self.signals) \
                    else []
                stop(self.user_orca, group=True)
                assert alive, f"the user's orca was ended (status {self.user_orca.returncode})"
                assert not noted, f"the user's orca was sent signals {noted}"
                if kind is None:
                    print("orca e2e: the user's own orca ran on untouched")
        finally:
            shutil.rmtree(self.tmp, ignore_errors=True)
        return False


def main():
    binary = sys.argv[1]
    if binary == "--beside-user-orca":
        # Only the screen reader started and stopped beside the user's own.
        with Session():
            pass
        return
    with Session() as session:
        play(session, binary, sys.argv[2])


def play(session, binary, lab):
    tmp, orca_log = session.tmp, session.orca_log
    # The program from a folder of its own (with the build's mark), so its data folder is too.
    folder = os.path.join(tmp, "bin")
    os.makedirs(folder)
    shutil.copy2(binary, os.path.join(folder, "quintor"))
    shutil.copy2(os.path.join(os.path.dirname(binary), "quintor-build-folder"), folder)
    # Other players in the hall of fame, more than its 25 rows show, each of level 1.
    data = os.path.join(folder, "quintordata")
    os.makedirs(data)
    pattern = os.path.join(tmp, "one-pattern.txt")
    with open(pattern, "w") as f:
        f.write("0 0 0 0 0 0 0 0 0x00400000\n")
    for player in PLAYERS:
        subprocess.run([lab, "save", "--data", data, "--name", player, "--patterns", pattern],
                       check=True, capture_output=True)
    app = None
    try:
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   QUINTOR_RANDOM_SEED="11", ASAN_OPTIONS="detect_leaks=0")
        mark = orca_log.mark()
        app = subprocess.Popen([os.path.join(folder, "quintor")], env=env, cwd=tmp)
        bus = Bus()
        frame = bus.poll("the window on the accessibility bus",
                         lambda: still_running(app) and bus.window())
        bus.poll("the menu", lambda: bus.find(frame, "status bar", pattern="^menu:"))
        window = focus_window("^Quintor$")
        orca_log.hear_text("menu: maak selecties", mark)

        # Tab speaks each control in turn, up to the password field.
        order = [("push button", "openen"), ("push button", "bewaren"),
                 ("push button", "ere-galerij"), ("push button", "help"),
                 ("push button", "start"), ("text", "nieuwe naam"),
                 ("password text", "password")]
        controls = [bus.find(frame, role, name) for role, name in order]

        def focused(obj):
            return obj.getState().contains(bus.pyatspi.STATE_FOCUSED)
        at = next((i for i, obj in enumerate(controls) if focused(obj)), -1)
        for (role, name), obj in list(zip(order, controls))[at + 1:]:
            mark = orca_log.mark()
            key("Tab")
            bus.poll(f"the focus on {name}", lambda: focused(obj))
            orca_log.hear_text(name, mark)
            if name == "nieuwe naam":
                subprocess.run(["xdotool", "type", "--delay", "150", NAME], check=True)
                bus.poll("the name typed", lambda: obj.queryText().characterCount == len(NAME))
        print(f"orca e2e: Tab spoke {[n for _, n in order[at + 1:]]}")

        # The password typed and a character deleted; none of it is spoken.
        field = controls[-1].queryText()
        mark = orca_log.mark()
        subprocess.run(["xdotool", "type", "--delay", "150", PASSWORD], check=True)
        bus.poll("the password typed", lambda: field.characterCount == len(PASSWORD))
        key("BackSpace")
        bus.poll("a character deleted", lambda: field.characterCount == len(PASSWORD) - 1)
        # Orca has spoken the keys it echoes by the time the Tab to "OK" is heard.
        key("Tab")
        said = orca_log.hear_text("OK", mark)
        told = [s for s in said if s.strip().lower() in set(PASSWORD) or PASSWORD[:-1] in s]
        assert not told, f"the password was spoken: {said}"
        print(f"orca e2e: the password typed and deleted, Orca said {said}")

        # F1 opens the help, which reads its page with its number; a page turned to is read
        # once, by Page Down, a digit, the contents' arrows and Enter or End, the last as the
        # last. A page read twice would come before the next key's words.
        mark = orca_log.mark()
        key("F1")
        bus.poll("the help window", lambda: bus.window("quintor - help"))
        focus_window("^quintor - help$")
        orca_log.hear_text("pagina 1 van 10. Quintor - inhoud", mark)
        help_said = []

        def help_key(name, expected):
            before = orca_log.mark()
            key(name)
            said = orca_log.hear_text(expected, before)
            help_said.append((name, next(x for x in said if expected in x)))
            return said
        help_key("Next", "pagina 2 van 10. De spelregels")
        page = help_said[-1][1]
        assert "vijf stenen op een rij" in page, page
        help_key("Home", "pagina 1 van 10")
        help_key("Down", "2 de spelregels")
        help_key("Down", "3 spelen tegen de computer")
        help_key("Return", "pagina 3 van 10. Spelen tegen de computer")
        help_key("9", "pagina 9 van 10. Het toetsenbord")
        help_key("End", "pagina 10 van 10, de laatste. Zonder muis")
        said = orca_log.since(mark)
        for text, times in (("Welkom bij Quintor", 2), ("Quintor wordt gespeeld", 1),
                            ("In de modus zelflerend", 1), ("Het kader gaat niet over de rand", 1)):
            heard = sum(text in x for x in said)
            assert heard == times, f"{text!r} was read {heard} times, not {times}: {said}"
        key("Escape")
        bus.poll("the help closed", lambda: bus.window("quintor - help") is None)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        for name, words in help_said:
            print(f"orca e2e: help, {name}: {words[:90]}...")

        # A game with the keyboard: F2 starts it, the arrows walk the marker, Return places.
        board_obj = bus.find(frame, "panel", "speelbord")
        table = board_obj.queryTable()

        def board():
            cells = {}
            for y in range(9):
                for x in range(9):
                    n = table.getAccessibleAt(y, x).name
                    cells[(x, y)] = 2 if n.endswith("blauw") else 1 if n.endswith("rood") else 0
            return cells

        def marker():
            for y in range(9):
                for x in range(9):
                    if table.getAccessibleAt(y, x).getState().contains(
                            bus.pyatspi.STATE_FOCUSED):
                        return (x, y)
            return None

        status = bus.find(frame, "status bar")
        game_button = bus.find(frame, "push button", "start")
        cells_said = []
        won = None
        replies = []  # (the player's stone, the computer's, whether Orca named it in order)
        arrows = []  # the arrow presses of each of blue's moves
        read_checked = False
        for game in range(1, 5):
            mark = orca_log.mark()
            key("F2")
            orca_log.hear_text("blauw aan zet", mark)
            # The board takes the focus, heard as the marker's cell.
            orca_log.hear("the marker's cell", mark, lambda s: any(CELL.match(x) for x in s))
            if game == 1:
                # The board has the focus; Tab goes to "stop" and Shift+Tab back to the board,
                # and Space on the focused "stop" stops the game: no stone placed.
                bus.poll("the marker", lambda: marker() is not None)
                mark = orca_log.mark()
                key("Tab")
                bus.poll("the focus on stop", lambda: focused(game_button))
                orca_log.hear_text("stop push button", mark)
                mark = orca_log.mark()
                key("shift+Tab")
                at = marker()
                orca_log.hear(f"the board's cell {name_of(*at)}", mark, lambda s: any(
                    x.startswith(name_of(*at) + ",") for x in s))
                mark = orca_log.mark()
                key("Tab")
                orca_log.hear_text("stop push button", mark)
                key("space")
                orca_log.hear_text("menu: maak selecties", mark)
                said = orca_log.since(mark)
                assert not any(", blauw" in x for x in said), f"Space placed a stone: {said}"
                print(f"orca e2e: Tab to the game button and back, Space stopped: {said}")
                mark = orca_log.mark()
                key("F2")
                orca_log.hear_text("blauw aan zet", mark)
                orca_log.hear("the marker's cell", mark, lambda s: any(CELL.match(x) for x in s))
            while True:
                b = bus.poll("blue's turn or the end", lambda: (
                    (status.name.startswith("blauw aan zet") and marker() is not None) or
                    "gewonnen" in status.name or "einde" in status.name) and board())
                if "gewonnen" in status.name or "einde" in status.name:
                    break
                target = blue_move(b)
                at = marker()
                presses = 0
                # A cell far away is typed by its name (the marker jumps), a near one walked.
                if abs(target[0] - at[0]) + abs(target[1] - at[1]) > 2 and len(arrows) >= 2:
                    mark = orca_log.mark()
                    key(name_of(*target)[0].lower(), name_of(*target)[1])
                    bus.poll(f"the marker on {name_of(*target)}", lambda: marker() == target)
                    orca_log.hear(name_of(*target), mark, lambda s: any(
                        x.startswith(name_of(*target) + ",") for x in s))
                    at = target
                while at != target:
                    dx = (target[0] > at[0]) - (target[0] < at[0])
                    dy = (target[1] > at[1]) - (target[1] < at[1])
                    step = "Right" if dx > 0 else "Left" if dx < 0 else "Down" if dy > 0 else "Up"
                    nxt = (at[0] + dx, at[1]) if dx else (at[0], at[1] + dy)
                    mark = orca_log.mark()
                    key(step)
                    bus.poll(f"the marker on {name_of(*nxt)}", lambda: marker() == nxt)
                    # The one cell under the marker, whichever the direction.
                    said = orca_log.hear(name_of(*nxt), mark, lambda s: any(
                        x.startswith(name_of(*nxt) + ",") for x in s))
                    cells = [s for s in said if CELL.match(s)]
                    assert cells == [cells[0]] and cells[0].startswith(name_of(*nxt)), \
                        f"{step} to {name_of(*nxt)}: Orca said {said}"
                    cells_said.append((step, cells[0]))
                    presses += 1
                    at = nxt
                arrows.append(presses)
                # The stone placed, then the computer's reply, each with its colour;
                # the computer's choice is not spoken while it blinks.
                mark = orca_log.mark()
                key("Return")
                orca_log.hear_text(f"{name_of(*target)}, blauw", mark)
                last_stone = target
                after = bus.poll("the computer's stone or the end", lambda: (
                    status.name.startswith("blauw aan zet") or "gewonnen" in status.name or
                    "einde" in status.name) and board())
                reds = [c for c, v in after.items() if v == 1 and b[c] == 0]
                if reds:
                    red = name_of(*reds[0])
                    said = orca_log.hear_text(f"{red}, rood", mark)
                    assert not any(s.startswith(f"{red}, leeg") for s in said), \
                        f"the computer's choice was spoken while it blinked: {said}"
                    # Its stone, then whose turn it is, in one notice; no cell read between
                    # the player's stone and it.
                    mine = next(i for i, x in enumerate(said) if f"{name_of(*target)}, blauw" in x)
                    theirs = next(i for i, x in enumerate(said) if f"{red}, rood" in x)
                    between = [x for x in said[mine + 1:theirs] if CELL.match(x)]
                    in_order = not between and (
                        not status.name.startswith("blauw aan zet") or
                        re.search(rf"{red}, rood\.( [^.]*\.)? blauw aan zet", said[theirs]))
                    replies.append((name_of(*target), red, bool(in_order)))
                    last_stone = reds[0]
                    assert in_order, f"the reply {red} was not told in order: {said}"
                    print(f"orca e2e: {name_of(*target)} blauw, {red} rood: {said[theirs]!r}")
                    if not read_checked and status.name.startswith("blauw aan zet"):
                        read_checked = True
                        read_keys(orca_log, board, marker)
            # Who won, and the five.
            end = orca_log.hear("the end of the game", mark, lambda s: any(
                "gewonnen" in x or "einde" in x for x in s))
            verdict = next(x for x in end if "gewonnen" in x or "einde" in x)
            print(f"orca e2e: game {game} ended: {verdict!r}")
            if "gewonnen" in verdict:
                assert re.search(r"gewonnen: [A-I][0-8] tot [A-I][0-8]", verdict), verdict
            if five_of(board(), 2):
                won = verdict
                # The level rose with the win, and says so.
                orca_log.hear_text("level ", mark)
            # The final position is reviewed with the arrows until the next game.
            final = board()
            mark = orca_log.mark()
            key("Left" if last_stone[0] > 0 else "Right")
            at = bus.poll("the marker after the end", marker)
            said = orca_log.hear(f"the cell {name_of(*at)}", mark, lambda s: any(
                x.startswith(name_of(*at) + ",") for x in s))
            assert final == board(), "the review changed the board"
            print(f"orca e2e: after the end, Left read {[x for x in said if CELL.match(x)]}")
            # "verder..." through the learning pauses, then "stop": back to the menu.
            while True:
                bus.poll("the game button", lambda: game_button.name in (
                    "stop", "verder...", "start"))
                if game_button.name == "start":
                    break
                before = game_button.name
                key("F2")
                bus.poll("the game button pressed", lambda: game_button.name != before or
                         before == "verder...", 120)
                if before == "stop":
                    bus.poll("the menu", lambda: game_button.name == "start")
            if won:
                break
        assert won, "blue did not win"
        assert any(step in ("Up", "Down") for step, _ in cells_said), cells_said

        # The knowledge saved with Ctrl+S.
        mark = orca_log.mark()
        key("ctrl+s")
        orca_log.hear_text("kennis opgeslagen", mark)
        # The save made the player the file's owner, and that is said.
        orca_log.hear_text("je bent eigenaar", mark)
        print(f"orca e2e: arrow presses per move {arrows}: "
              f"{sum(arrows) / max(1, len(arrows)):.1f}")
        print(f"orca e2e: {len(replies)} replies, "
              f"{sum(1 for r in replies if not r[2])} not told in order")
        assert os.path.exists(os.path.join(folder, "quintordata", NAME + ".fivo"))
        print("orca e2e: the knowledge saved with Ctrl+S")

        # The hall of fame, reached with Tab and opened with Return, reads its entries one by
        # one with the arrow keys, 25 at a time with Page Down, the last with End, the first
        # with Home, scrolling the list to the entry read.
        hof_button = bus.find(frame, "push button", "ere-galerij")
        for _ in range(30):
            if focused(hof_button):
                break
            before = orca_log.mark()
            key("Tab")
            orca_log.hear("the next control", before, lambda s: len(s) > 1)
        assert focused(hof_button), "Tab did not reach ere-galerij"
        key("Return")
        bus.poll("the hall of fame", lambda: bus.window("Quintor : ranglijst"))
        focus_window("^Quintor : ranglijst$")
        hof = bus.window("Quintor : ranglijst")
        ranking = bus.find(hof, "list", "ranglijst")
        scroll = bus.find(hof, "scroll bar").queryValue()
        entries = bus.poll("the ranking", lambda: len(ranking) == len(PLAYERS) + 1 and
                           [c.name for c in ranking])
        assert any(re.match(rf"\d+, {NAME}, level", e) for e in entries), entries
        hof_said = []
        for name, entry, position in (("Down", 0, 0), ("Page_Down", 25, 1),
                                      ("End", len(entries) - 1, len(entries) - 25),
                                      ("Home", 0, 0)):
            mark = orca_log.mark()
            key(name)
            said = orca_log.hear_text(entries[entry], mark)
            bus.poll(f"the list at {position}", lambda: scroll.currentValue == position)
            hof_said.append((name, next(x for x in said if entries[entry] in x)))
        for name, words in hof_said:
            print(f"orca e2e: the hall of fame, {name}: {words}")
        key("Escape")
        bus.poll("the hall of fame closed", lambda: bus.window("Quintor : ranglijst") is None)
        print("orca e2e: Orca's speech:\n  " + "\n  ".join(orca_log.said()))
    finally:
        if app:
            stop(app)


if __name__ == "__main__":
    main()
