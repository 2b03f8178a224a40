#!/usr/bin/env python3
"""The real program under Xvfb, twice. First run: blue (played here, reading the board from
screenshots) wins a game against the computer, whose choices are fixed by QUINTOR_RANDOM_SEED;
the player saves the learned knowledge under a new name and closes the window. Second run: the
program starts with that knowledge file as its argument and shows the same level and role.
quintor-lab then reads the knowledge file and the hall of fame.

The program runs from a temporary copy of its folder, so its data folder is a temporary one.
With --installed BUILD it runs as an installed program instead: `cmake --install BUILD` into a
temporary prefix whose bin folder is read-only to the player (as root the program runs as the
user nobody), so the data folder is quintordata under the user's application data location.
Usage: knowledge_e2e_test.py QUINTOR QUINTOR_LAB [--installed BUILD]"""
import ctypes
import ctypes.util
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import (STEP_SECONDS, blue_ball_in_move_box, cell_centre,  # noqa: E402
                      menu_in_message_line, poll, run, screen_when, start_xvfb, stop,
                      stone_at, x_window)

NAME = "Winnaar1"
LEVEL_BOX = (664, 16, 705, 40)  # levelText
ROLE_BOX = (544, 32, 625, 52)   # roleText
GAME_BUTTON = (620, 624)
NAME_FIELD = (600, 101)
SAVE_ICON = (138, 28)


def lines_of_five():
    lines = []
    for y in range(9):
        for x in range(9):
            for dx, dy in ((1, 0), (0, 1), (1, 1), (1, -1)):
                cells = [(x + i * dx, y + i * dy) for i in range(5)]
                if all(0 <= cx < 9 and 0 <= cy < 9 for cx, cy in cells):
                    lines.append(cells)
    return lines


LINES = lines_of_five()


def five_of(board, colour):
    return any(all(board[c] == colour for c in line) for line in LINES)


def blue_move(board):
    """Completes a blue five, else blocks a red four, else takes the cell that adds most to the
    open lines of both colours (blue's own weighing more)."""
    empty = [c for c in board if board[c] == 0]
    for colour in (2, 1):
        for line in LINES:
            stones = [board[c] for c in line]
            if stones.count(colour) == 4 and stones.count(0) == 1:
                return line[stones.index(0)]
    attack = (1, 6, 40, 300, 0)
    defend = (1, 4, 25, 200, 0)
    best, best_score = None, -1
    for cell in empty:
        score = 0
        for line in LINES:
            if cell not in line:
                continue
            stones = [board[c] for c in line]
            if stones.count(1) == 0:
                score += attack[stones.count(2)]
            if stones.count(2) == 0:
                score += defend[stones.count(1)]
        if score > best_score:
            best, best_score = cell, score
    return best


def read_board(image):
    return {(x, y): stone_at(image, x, y) for x in range(9) for y in range(9)}


def region(image, box):
    x0, y0, x1, y1 = box
    return [image.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(display, window):
    """Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW)."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x11.XOpenDisplay(display.encode())
    assert d, "cannot open the display"
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(d, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(d, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(d)
    x11.XCloseDisplay(d)


class Program:
    def __init__(self, env, command, *args):
        self.env = env
        self.process = subprocess.Popen([*command, *args], env=env)
        self.window = x_window("^Quintor$", env, self.process)

    def when(self, what, name, predicate):
        return screen_when(self.env, self.window, what, name, predicate)

    def click(self, x, y):
        run(self.env, "xdotool", "mousemove", "--window", self.window, str(x - 20), str(y - 20))
        run(self.env, "xdotool", "mousemove", "--window", self.window, str(x), str(y))
        run(self.env, "xdotool", "click", "1")

    def close(self):
        close_window(self.env["DISPLAY"], self.window)
        return self.process.wait(STEP_SECONDS)


def painted(image):
    return image.pixel(25 + 495, 72 + 100) == (128, 128, 255)  # a grid line of the board


def first_paint(program, name):
    return program.when("the first paint", name, painted)


def wait_for_menu(program, name):
    """Until the message line reads the menu text ("start" does nothing before it)."""
    program.when("the menu", name, lambda s: painted(s) and menu_in_message_line(s))


def play_until_won(program, games=4):
    """Plays blue until a game is won; returns the screenshot after the win."""
    for game in range(1, games + 1):
        program.click(*GAME_BUTTON)  # "start"
        # The new game, not the end of the one before: blue to move on an empty board.
        before = program.when("blue to move", f"e2e-k-game{game}", lambda s: (
            blue_ball_in_move_box(s) and not any(read_board(s).values())))
        level_before = region(before, LEVEL_BOX)
        moves = 0
        while True:
            def blue_to_move(s):
                b = read_board(s)
                counts = list(b.values())
                return (blue_ball_in_move_box(s) and counts.count(1) == counts.count(2) and
                        not five_of(b, 1))
            image = program.when("blue's turn", "e2e-k-turn",
                                 lambda s: blue_to_move(s) or five_of(read_board(s), 1))
            board = read_board(image)
            if five_of(board, 1) or 0 not in board.values():
                break
            cell = blue_move(board)
            program.click(*cell_centre(*cell))
            moves += 1
            after = program.when("the blue stone", "e2e-k-blue",
                                 lambda s: stone_at(s, *cell) == 2)
            board = read_board(after)
            if five_of(board, 2):
                won = program.when("the new level", "e2e-k-won",
                                   lambda s: region(s, LEVEL_BOX) != level_before)
                print(f"e2e: blue won game {game} in {moves} moves")
                return won
        print(f"e2e: game {game} not won by blue, another one")
        program.click(*GAME_BUTTON)  # back to the menu: the board is emptied
        program.when("the menu", f"e2e-k-menu-after{game}",
                     lambda s: all(v == 0 for v in read_board(s).values()))
    raise AssertionError("blue did not win")


def main():
    binary, lab = sys.argv[1], sys.argv[2]
    installed = sys.argv[4] if len(sys.argv) == 5 and sys.argv[3] == "--installed" else None
    tmp = tempfile.mkdtemp(prefix="quintor-e2e-")
    os.chmod(tmp, 0o755)
    home = os.path.join(tmp, "home")
    os.makedirs(home)
    command = []
    if installed:
        prefix = os.path.join(tmp, "prefix")
        run(dict(os.environ), "cmake", "--install", installed, "--prefix", prefix)
        folder = os.path.join(prefix, "bin")
        os.chmod(folder, 0o555)
        if os.geteuid() == 0:
            # Root may write anywhere; the player of an installed program may not.
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
            for root, dirs, _ in os.walk(home):
                os.chown(root, 65534, 65534)
        data = os.path.join(home, "data", "quintor", "quintordata")
    else:
        folder = os.path.join(tmp, "bin")
        os.makedirs(folder)
        shutil.copy2(binary, os.path.join(folder, "quintor"))
        # With the build's mark: a program run from its build folder.
        shutil.copy2(os.path.join(os.path.dirname(binary), "quintor-build-folder"), folder)
        data = os.path.join(folder, "quintordata")
    command.append(os.path.join(folder, "quintor"))
    knowledge = os.path.join(data, NAME + ".fivo")

    xvfb, display = start_xvfb("-ac")
    env = dict(os.environ, DISPLAY=display, QUINTOR_RANDOM_SEED="11",
               HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    programs = []
    try:
        # First run: win, save under a new name, close.
        first = Program(env, command)
        programs.append(first)
        wait_for_menu(first, "e2e-k-menu")
        won = play_until_won(first)
        level_after_win = region(won, LEVEL_BOX)
        first.click(*GAME_BUTTON)  # back to the menu: the board is emptied
        menu = first.when("the menu", "e2e-k-menu2",
                          lambda s: all(v == 0 for v in read_board(s).values()))
        # The role of a player without a file, which neither the menu nor typing a name changes.
        role_new_player = region(menu, ROLE_BOX)
        first.click(*NAME_FIELD)
        run(env, "xdotool", "type", "--delay", "50", NAME)
        first.click(*SAVE_ICON)
        poll("the knowledge file", lambda: os.path.exists(knowledge))
        saved = first.when("the role eigenaar", "e2e-k-saved",
                           lambda s: region(s, ROLE_BOX) != role_new_player)
        role_owner = region(saved, ROLE_BOX)
        assert first.close() == 0, "the first run did not end cleanly"
        programs.remove(first)

        # Second run with the file as its argument.
        second = Program(env, command, knowledge)
        programs.append(second)
        image = first_paint(second, "e2e-k-reopened")
        assert region(image, LEVEL_BOX) == level_after_win, "the level shown differs"
        assert region(image, ROLE_BOX) == role_owner, "the role shown differs"

        inspected = json.loads(run(env, lab, "inspect", knowledge))
        assert inspected["status"] == "ok", inspected
        assert inspected["owner"] == NAME and inspected["headerLevel"] == 1, inspected
        assert inspected["records"] == 1 and not inspected["passwordSet"], inspected
        hof = json.loads(run(env, lab, "hof", os.path.join(data, "quintor_hall_of_fame")))
        today = datetime.date.today()
        assert hof["entries"] == [{"rank": 1, "name": NAME, "level": 1,
                                   "date": f"{today.day}-{today.month}-{today.year}"}], hof
        assert second.close() == 0, "the second run did not end cleanly"
        programs.remove(second)
        assert not os.path.exists(os.path.join(folder, "quintordata")) or not installed
        print("e2e: won, saved in", data, "and reopened at level 1 as owner;",
              "file and hall of fame read back")
    finally:
        for p in programs:
            stop(p.process)
        stop(xvfb)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
