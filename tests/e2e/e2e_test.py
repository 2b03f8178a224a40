#!/usr/bin/env python3
"""The real program under Xvfb: the menu appears, "start" and a click on a cell put a blue stone
on the board, and the computer answers with a red one. Screenshots are taken with xwd and read
here; the one that showed each step (or the last one seen when a step timed out) is kept as a
PNG file in the working folder for a look after a failure.

Each step waits for the state it needs, read from the screen, with a deadline long enough for a
busy machine: never for a change from an earlier picture, which a slow first screenshot may
already have missed."""
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwdimage import Shot  # noqa: E402

BOARD_LEFT, BOARD_TOP, PITCH = 25, 72, 55


def start_xvfb(*extra):
    """Xvfb on a free display, with its process; returned once it takes connections (Xvfb
    writes the number to the pipe only then). Each run starts at a display number of its own,
    from its process id: asked to pick one itself, Xvfb tries from :0 up and may take the
    display of a server still shutting down beside it, whose going then takes the new one's
    socket along. A number in use is passed over.

    -noreset: by default the server resets when its last client goes, and a client that
    connects while it does (the program starting as a window search ends) is dropped with
    "could not connect to display"."""
    first = 100 + os.getpid() % 800
    for number in range(first, first + 50):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        ready, ready_w = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(ready_w),
                                 "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                                 *extra],
                                pass_fds=(ready_w,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(ready_w)
        with os.fdopen(ready) as pipe:
            display = ":" + pipe.readline().strip()
        if display != ":" and takes_clients(display):
            return xvfb, display
        xvfb.kill()
        xvfb.wait()
    raise AssertionError("Xvfb did not start")


def stop(process, seconds=10, group=False):
    """Ends a process started by a run, or with `group` the process group it leads (a bus
    daemon, a screen reader and what they started): asked first, killed when it does not go
    in time."""
    def send(sig):
        try:
            if group:
                os.killpg(process.pid, sig)
            else:
                process.send_signal(sig)
        except ProcessLookupError:
            pass
    send(signal.SIGTERM)
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        send(signal.SIGKILL)
        process.wait(seconds)


def takes_clients(display, seconds=10.0):
    """Whether a client can open the display (asked as the program will ask it)."""
    env = dict(os.environ, DISPLAY=display)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                          capture_output=True).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def run(env, *args):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True).stdout


# How long one step may take: the program's own timers decide when a state comes, and a busy
# machine (or the sanitizers) may slow it many times over.
STEP_SECONDS = 90.0


def grab(env, window):
    """A screenshot of the window, read from a scratch xwd file."""
    fd, path = tempfile.mkstemp(prefix="quintor-e2e-", suffix=".xwd")
    try:
        with os.fdopen(fd, "wb") as f:
            subprocess.run(["xwd", "-silent", "-id", window], env=env, check=True, stdout=f)
        return Shot(path)
    finally:
        os.remove(path)


def poll(what, check, seconds=STEP_SECONDS):
    """Polls for a state of the screen; the program's own timers decide when it comes."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def still_running(process):
    """True while the program runs; once it has ended, a step waiting for it fails at once."""
    if process.poll() is not None:
        raise AssertionError("the program ended (exit code %d)" % process.returncode)
    return True


def x_window(title, env=None, program=None):
    """The X window whose title matches `title` once it is mapped, which may come after the
    program (or the accessibility bus) shows it. With `program`, the step fails at once when
    that program ends before its window shows."""
    return poll("the X window " + title, lambda: (program is None or still_running(program))
                and subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                   env=env, capture_output=True, text=True).stdout.split()[:1])[0]


def focus_window(title):
    """Gives the keyboard focus to the mapped X window whose title matches; returns its id."""
    window = x_window(title)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    return window


def screen_when(env, window, what, name, predicate, seconds=STEP_SECONDS):
    """The first screenshot for which predicate holds; it, or the last one taken when the
    deadline passes, is kept as NAME.png. Only that one is written: writing a PNG takes far
    longer than taking and reading a screenshot."""
    last = None

    def check():
        nonlocal last
        last = grab(env, window)
        return last if predicate(last) else None
    try:
        return poll(what, check, seconds)
    finally:
        if last is not None:
            last.save_png(name + ".png")


def cell_centre(x, y):
    return BOARD_LEFT + x * PITCH + 28, BOARD_TOP + y * PITCH + 28


def stone_at(image, x, y):
    # Left of the ball's centre: clear of the white letter.
    r, g, b = image.pixel(BOARD_LEFT + x * PITCH + 13, BOARD_TOP + y * PITCH + 28)
    if b > 150 and r < 120:
        return 2
    if r > 150 and b < 120:
        return 1
    return 0


def main():
    binary = sys.argv[1]
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    # Leak reports about the toolkit's own caches do not concern this run.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    app = None
    try:
        app = subprocess.Popen([binary], env=env)
        window = x_window("^Quintor$", env, app)

        def when(what, name, predicate):
            return screen_when(env, window, what, name, predicate)

        def click(x, y):
            run(env, "xdotool", "mousemove", "--window", window, str(x - 20), str(y - 20))
            run(env, "xdotool", "mousemove", "--window", window, str(x), str(y))
            run(env, "xdotool", "click", "1")

        grid = (128, 128, 255)
        first = when("the first paint", "e2e-first-paint",
                     lambda s: s.pixel(BOARD_LEFT + 495, BOARD_TOP + 100) == grid)
        assert first.pixel(20, 300) == (128, 128, 128), "outer bevel"
        # The message line reads the menu text ("start" does nothing before it).
        when("the menu", "e2e-menu", menu_in_message_line)

        click(620, 624)  # "start"
        when("blue to move", "e2e-started", blue_ball_in_move_box)
        click(*cell_centre(4, 4))
        blue = when("the blue stone", "e2e-blue", lambda s: stone_at(s, 4, 4) == 2)
        assert not any(stone_at(blue, x, y) == 1 for x in range(9) for y in range(9)), "red too soon"
        when("the computer's red stone", "e2e-red",
             lambda s: any(stone_at(s, x, y) == 1 for x in range(9) for y in range(9)))
        print("e2e: menu, blue stone and the computer's answer seen")
    finally:
        if app:
            stop(app)
        stop(xvfb)


# The message line's label (x0, y0, x1, y1, the ends exclusive).
MESSAGE_LINE = (24, 616, 521, 633)


def ink_blobs(image, box):
    """The bounding boxes (x0, y0, x1, y1, inclusive) of the connected dark strokes inside box:
    on the window's light grey, a glyph's pixels, or a glyph's parts such as the dot of an i."""
    x0, y0, x1, y1 = box
    ink = {(x, y) for y in range(y0, y1) for x in range(x0, x1) if sum(image.pixel(x, y)) < 450}
    blobs = []
    while ink:
        stack = [ink.pop()]
        bx0, by0, bx1, by1 = stack[0] * 2
        while stack:
            x, y = stack.pop()
            bx0, by0, bx1, by1 = min(bx0, x), min(by0, y), max(bx1, x), max(by1, y)
            for n in ((x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if n in ink:
                    ink.remove(n)
                    stack.append(n)
        blobs.append((bx0, by0, bx1, by1))
    return blobs


def menu_in_message_line(image):
    """Whether the message line reads the menu text, "menu: maak selecties en ...start...",
    rather than the welcome before it, "welkom bij Quintor, een zelflerend spel": told apart by
    the menu's full stops, small dots on the baseline (the row most strokes end on), of which
    the welcome has none (its i and j dots stand at the top, its comma reaches below)."""
    blobs = ink_blobs(image, MESSAGE_LINE)
    if not blobs:
        return False
    bottoms = [b[3] for b in blobs]
    baseline = max(set(bottoms), key=bottoms.count)
    stops = [b for b in blobs if b[3] == baseline and b[2] - b[0] < 3 and b[3] - b[1] < 3]
    return len(stops) >= 6


def blue_ball_in_move_box(image):
    r, g, b = image.pixel(544 + 10, 512 + 25)
    return b > 150 and r < 120


if __name__ == "__main__":
    main()
