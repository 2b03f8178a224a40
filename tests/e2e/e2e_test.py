#!/usr/bin/env python3
"""The real program under Xvfb: the menu appears, "start" and a click on a cell put a blue stone
on the board, and the computer answers with a red one. Screenshots are taken with xwd and read
here; they are kept as PNG files in the working folder for a look after a failure."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwdimage import Shot  # noqa: E402

BOARD_LEFT, BOARD_TOP, PITCH = 25, 72, 55


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    raise RuntimeError("no free X display number")


def run(env, *args):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True).stdout


def shot(env, window, name):
    path = os.path.abspath(name + ".xwd")
    with open(path, "wb") as f:
        subprocess.run(["xwd", "-silent", "-id", window], env=env, check=True, stdout=f)
    image = Shot(path)
    image.save_png(name + ".png")
    os.remove(path)
    return image


def poll(what, check, seconds=45.0):
    """Polls for a state of the screen; the program's own timers decide when it comes."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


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
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    # Leak reports about the toolkit's own caches do not concern this run.
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    app = None
    try:
        poll("the X server", lambda: os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"), 10)
        app = subprocess.Popen([binary], env=env)
        window = poll("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Quintor$"], env=env,
            capture_output=True, text=True).stdout.split()[:1], 60)[0]

        def screen_when(what, name, predicate):
            def check():
                image = shot(env, window, name)
                return image if predicate(image) else None
            return poll(what, check)

        def click(x, y):
            run(env, "xdotool", "mousemove", "--window", window, str(x - 20), str(y - 20))
            run(env, "xdotool", "mousemove", "--window", window, str(x), str(y))
            run(env, "xdotool", "click", "1")

        grid = (128, 128, 255)
        first = screen_when("the first paint", "e2e-welcome",
                            lambda s: s.pixel(BOARD_LEFT + 495, BOARD_TOP + 100) == grid)
        assert first.pixel(20, 300) == (128, 128, 128), "outer bevel"
        # The message line changes from the welcome text to the menu text.
        line = [(x, y) for x in range(24, 300) for y in range(616, 633)]
        screen_when("the menu", "e2e-menu", lambda s: any(s.pixel(*p) != first.pixel(*p) for p in line))

        click(620, 624)  # "start"
        screen_when("blue to move", "e2e-started", blue_ball_in_move_box)
        click(*cell_centre(4, 4))
        blue = screen_when("the blue stone", "e2e-blue", lambda s: stone_at(s, 4, 4) == 2)
        assert not any(stone_at(blue, x, y) == 1 for x in range(9) for y in range(9)), "red too soon"
        screen_when("the computer's red stone", "e2e-red",
                    lambda s: any(stone_at(s, x, y) == 1 for x in range(9) for y in range(9)))
        print("e2e: menu, blue stone and the computer's answer seen")
    finally:
        if app:
            app.terminate()
            app.wait(10)
        xvfb.terminate()
        xvfb.wait(10)


def blue_ball_in_move_box(image):
    r, g, b = image.pixel(544 + 10, 512 + 25)
    return b > 150 and r < 120


if __name__ == "__main__":
    main()
