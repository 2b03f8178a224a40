#!/usr/bin/env python3
"""The real program on Qt's Wayland platform, under weston's headless backend started here, with
no X display at all: the window appears on weston's screen (read from a weston-screenshooter
screenshot), it tells the compositor its launcher id and its fixed size, and a termination signal
closes it cleanly (exit status 0). Usage: wayland_test.py QUINTOR"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import STEP_SECONDS, poll, stop  # noqa: E402

GRID, BOARD, LOGO_BLUE = (128, 128, 255), (255, 255, 240), (30, 60, 130)
BOARD_LEFT, BOARD_TOP, BOARD_PIXELS = 25, 72, 496


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG, as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * step
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        prev = line
    return rows


def find_window(rows):
    """The top-left corner of the window's client area, found by its board: grid lines at the
    board's four edges with the board colour inside; None while it is not on the screen."""
    height, width = len(rows), len(rows[0])
    for y in range(height - BOARD_PIXELS):
        row = rows[y]
        x = row.index(GRID) if GRID in row else -1
        while 0 <= x < width - BOARD_PIXELS:
            last = BOARD_PIXELS - 1
            if (rows[y][x + last] == GRID and rows[y + last][x] == GRID
                    and rows[y + last][x + last] == GRID and rows[y + 1][x + 1] == BOARD):
                return x - BOARD_LEFT, y - BOARD_TOP
            x = row.index(GRID, x + 1) if GRID in row[x + 1:] else -1
    return None


def main():
    binary = sys.argv[1]
    for tool in ("weston", "weston-screenshooter"):
        if not shutil.which(tool):
            sys.exit(f"wayland: {tool} is not installed (scripts/deps.sh installs weston)")
    runtime = tempfile.mkdtemp(prefix="quintor-wayland-", dir="/tmp")
    os.chmod(runtime, 0o700)
    socket = f"quintor-test-{os.getpid()}"
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
    env.update(XDG_RUNTIME_DIR=runtime, HOME=runtime)
    weston_log = open(os.path.join(runtime, "weston.log"), "w")
    # --debug lets weston-screenshooter take screenshots; --use-pixman makes the headless
    # backend render at all.
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024",
         "--height=768", f"--socket={socket}", "--debug", "--idle-time=0", "--no-config"],
        env=env, stdout=weston_log, stderr=subprocess.STDOUT)
    app = None
    try:
        poll("weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)))
        env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        # Leak reports about the toolkit's own caches do not concern this run.
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        client_log = os.path.join(runtime, "client.log")
        app = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                               stderr=open(client_log, "w"), cwd=runtime)

        def window_on_screen():
            assert app.poll() is None, f"quintor ended early with status {app.returncode}"
            for old in os.listdir(runtime):
                if old.startswith("wayland-screenshot"):
                    os.remove(os.path.join(runtime, old))
            subprocess.run(["weston-screenshooter"], env=env, cwd=runtime, check=True,
                           capture_output=True, timeout=STEP_SECONDS)
            shots = [f for f in os.listdir(runtime) if f.startswith("wayland-screenshot")]
            rows = read_png(os.path.join(runtime, shots[0]))
            corner = find_window(rows)
            return (rows, corner) if corner else None

        rows, (left, top) = poll("the window on weston's screen", window_on_screen)

        def at(x, y):
            return rows[top + y][left + x]
        assert at(20, 300) == (128, 128, 128), "outer bevel"
        assert at(BOARD_LEFT + 55 * 4, BOARD_TOP + 300) == GRID, "a vertical grid line"
        assert at(441, 17) == LOGO_BLUE, "the logo"

        log = open(client_log, errors="replace").read()
        assert 'set_app_id("org.quintor.Quintor")' in log, "launcher id not told"
        # The window cannot be resized or maximised by a compositor that honours size hints.
        sizes = {kind: re.findall(rf"xdg_toplevel@\d+\.set_{kind}_size\((\d+), (\d+)\)", log)
                 for kind in ("min", "max")}
        assert sizes["min"] and sizes["min"][-1] == sizes["max"][-1], sizes

        app.send_signal(signal.SIGTERM)
        status = app.wait(STEP_SECONDS)
        assert status == 0, f"quintor ended with status {status} after SIGTERM"
        app = None
        print(f"wayland: window drawn at ({left}, {top}) of weston's screen, closed cleanly")
    finally:
        if app:
            app.kill()
            app.wait(10)
        stop(weston)
        weston_log.close()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main()
