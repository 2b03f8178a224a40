#!/usr/bin/env python3
"""Start-up of the program against a bare Qt window of the same size, on a display of its own:
the time from exec to the first painted frame (the first time the window's backing store is
flushed to the window system, noted by bench/startup/first_frame.cpp preloaded), the resident
memory a second later, and the shared libraries mapped then. The programs run in interleaved
rounds (the order turned each round); the figures are medians.

    bench/startup_probe.py --platform xcb|wayland [--rounds 15] [--label NAME=QUINTOR ...]

Each --label names a build of the program to compare, optionally with variables for its
environment ("before=/tmp/old/quintor", "plain=build/app/quintor QT_WAYLAND_...=1"); the default
is this tree built in Release with debug info in build-probe/. The bare window and the preloaded library are compiled in the run
itself. --libraries prints the libraries each program mapped. Not a test: nothing is asserted."""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GRAPHICS = re.compile(r"libEGL|libGL[A-Zd.]|mesa|_dri\.so|libLLVM|libgbm|libdrm|libglapi")


def build_helpers(work):
    header = open(os.path.join(ROOT, "ui", "main_window.h")).read()
    width = re.search(r"formWidth = (\d+)", header).group(1)
    height = re.search(r"formHeight = (\d+)", header).group(1)
    qt = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"], check=True,
                        capture_output=True, text=True).stdout.split()
    cxx = os.environ.get("CXX", "c++")
    src = os.path.join(ROOT, "bench", "startup")
    shim = os.path.join(work, "first_frame.so")
    bare = os.path.join(work, "bare_window")
    subprocess.run([cxx, "-std=c++20", "-O2", "-shared", "-fPIC", "-o", shim,
                    os.path.join(src, "first_frame.cpp"), "-ldl"], check=True)
    subprocess.run([cxx, "-std=c++20", "-O2", "-fPIC", f"-DWINDOW_WIDTH={width}",
                    f"-DWINDOW_HEIGHT={height}", "-o", bare, os.path.join(src, "bare_window.cpp")]
                   + qt, check=True)
    return shim, bare


def build_quintor():
    build = os.path.join(ROOT, "build-probe")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "quintor"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "app", "quintor")


def start_display(platform, work, env):
    if platform == "xcb":
        display = f":{100 + os.getpid() % 500}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten",
                                   "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        lock = f"/tmp/.X11-unix/X{display[1:]}"
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    else:
        socket = f"probe-{os.getpid()}"
        server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024",
             "--height=768", f"--socket={socket}", "--idle-time=0", "--no-config"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        lock = os.path.join(env["XDG_RUNTIME_DIR"], socket)
        env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland")
    deadline = time.monotonic() + 20
    while not os.path.exists(lock):
        if time.monotonic() > deadline or server.poll() is not None:
            sys.exit(f"the {platform} display did not start")
        time.sleep(0.02)
    time.sleep(0.3)
    return server


def libraries(pid):
    libs = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            if ".so" in os.path.basename(path):
                libs.add(path)
    return libs


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(program, extra, env, work, shim):
    mark = os.path.join(work, "frame")
    if os.path.exists(mark):
        os.remove(mark)
    env = dict(env, **extra, LD_PRELOAD=shim, FIRST_FRAME_FILE=mark)
    err = open(os.path.join(work, "stderr"), "w")
    start = time.monotonic_ns()
    proc = subprocess.Popen([program], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=err)
    deadline = time.monotonic() + 20
    while not (os.path.exists(mark) and open(mark).read().endswith("\n")):
        if proc.poll() is not None or time.monotonic() > deadline:
            sys.exit(f"{program} showed no frame: " + open(err.name).read())
        time.sleep(0.0005)
    stamp, matches = (int(word) for word in open(mark).read().split())
    frame_ms = (stamp - start) / 1e6
    time.sleep(1.0)
    rss, libs = resident_kb(proc.pid), libraries(proc.pid)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    err.close()
    warnings = [line for line in open(err.name).read().splitlines() if line.strip()]
    return frame_ms, rss / 1024, libs, warnings, matches


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--platform", choices=("xcb", "wayland"), required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--label", action="append", default=[],
                        help="NAME=PATH of a quintor binary")
    parser.add_argument("--libraries", action="store_true")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quintor-probe-", dir="/tmp")
    os.chmod(work, 0o700)
    try:
        shim, bare = build_helpers(work)
        programs = [("bare Qt window", bare, {})]
        for label in args.label or [f"quintor={build_quintor()}"]:
            name, rest = label.split("=", 1)
            path, *variables = rest.split()
            programs.append((name, os.path.abspath(path),
                             dict(v.split("=", 1) for v in variables)))
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                            "LD_PRELOAD")}
        env.update(XDG_RUNTIME_DIR=work, HOME=work)
        server = start_display(args.platform, work, env)
        results = {name: [] for name, _, _ in programs}
        try:
            for _ in range(2):  # warm the page cache
                for _, path, extra in programs:
                    run_once(path, extra, env, work, shim)
            for r in range(args.rounds):
                order = programs if r % 2 == 0 else list(reversed(programs))
                for name, path, extra in order:
                    results[name].append(run_once(path, extra, env, work, shim))
        finally:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
        print(f"{args.platform}, {args.rounds} interleaved rounds, medians "
              f"(load {os.getloadavg()[0]:.1f}, {os.cpu_count()} cpus):")
        bare_frame = statistics.median(r[0] for r in results["bare Qt window"])
        for name, _, _ in programs:
            runs = results[name]
            frame = statistics.median(r[0] for r in runs)
            rss = statistics.median(r[1] for r in runs)
            libs = runs[-1][2]
            graphics = sorted(os.path.basename(p) for p in libs if GRAPHICS.search(p))
            matches = statistics.median(r[4] for r in runs)
            print(f"  {name:16} first frame {frame:6.1f} ms ({frame / bare_frame:.2f}x bare), "
                  f"resident {rss:5.1f} MB, {len(libs)} libraries, {matches:.0f} font matches")
            print(f"  {'':16} graphics libraries: {' '.join(graphics) or 'none'}")
            if runs[-1][3]:
                print(f"  {'':16} stderr: {' | '.join(runs[-1][3][:3])}")
            if args.libraries:
                for p in sorted(libs):
                    print(f"  {'':16} {p}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
