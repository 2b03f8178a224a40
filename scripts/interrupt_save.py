#!/usr/bin/env python3
"""One save or delete of `quintor-lab save`, interrupted at every system call it makes from the
moment it reaches for the data folder's lock, through strace's fault injection.

    scripts/interrupt_save.py LAB [--modes kill,readonly,full] [--commands save,new,delete]

Each run starts from the same folder: Carl at level 3 and Anna at level 2, both ranked. The
commands: `save` (Carl from level 3 to 5), `new` (a new player Dora's first save, level 5) and
`delete` (Carl at level 0). The modes, for the N-th call of the command:

    kill      the process is killed (SIGKILL) as the call is made
    readonly  from that call on, every call that makes, renames, removes or opens a file or
              changes its mode fails with EROFS
    full      from that call on, every write and sync of a file fails with ENOSPC

A run is counted when, afterwards, a knowledge file and the hall of fame disagree (a file of
level L > 0 without the entry of level L, or an entry without its file), when the status
`quintor-lab save` prints says the command failed (the message "schrijffout" or "verwijderen
KNfile mislukt") although its change was made, or says "saved" or "deleted" although it was not,
and when a file no longer reads; then the player
gives the command once more, uninterrupted (as the owner of the file when it is there, else
under the name as a new player), and the disagreements left after that are counted too
(`leftAfterNext`). Prints one JSON
line per command and mode. strace must be installed; sanitizer builds are run without their
leak check (it does not work under ptrace).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

LINE = re.compile(r"^(\d+)\s+([a-z0-9_]+)\(")
READONLY = ["open", "openat", "creat", "rename", "renameat", "renameat2", "link", "linkat",
            "unlink", "unlinkat", "mkdir", "mkdirat", "fchmod", "fchmodat"]
FULL = ["write", "pwrite64", "writev", "fsync", "fdatasync"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


class Bench:
    def __init__(self, lab):
        self.lab = os.path.realpath(lab)
        self.work = tempfile.mkdtemp(prefix="interrupt_save.")
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        os.chdir(self.work)
        self.lab_run(["selfplay", "--games", "40", "--seed", "7", "--opponent", "greedy",
                      "--save-patterns", "p.txt"])
        lines = open("p.txt").read().splitlines(True)
        open("p2.txt", "w").writelines(lines[:2])
        open("p3.txt", "w").writelines(lines[:3])
        open("p5.txt", "w").writelines(lines[:5])
        open("empty.txt", "w").close()
        os.mkdir("template")
        for name, patterns in (("Carl", "p3.txt"), ("Anna", "p2.txt")):
            self.lab_run(["save", "--data", "template", "--name", name, "--patterns", patterns,
                          "--password-stdin", "--empty-password"], stdin="\n")

    def lab_run(self, args, stdin=""):
        r = run([self.lab] + args, input=stdin, env=self.env)
        return r

    def command(self, which):
        if which == "save":
            return ["save", "--data", "d", "--open", "d/Carl.fivo", "--patterns", "p5.txt"]
        if which == "new":
            return ["save", "--data", "d", "--name", "Dora", "--patterns", "p5.txt"]
        return ["save", "--data", "d", "--open", "d/Carl.fivo", "--patterns", "empty.txt"]

    def fresh(self):
        shutil.rmtree("d", ignore_errors=True)
        shutil.copytree("template", "d", symlinks=True)

    def traced(self, which, injections):
        self.fresh()
        args = ["strace", "-f", "-qq", "-s", "300", "-o", "trace.txt"]
        for inj in injections:
            args += ["-e", "inject=" + inj]
        args += [self.lab] + self.command(which) + ["--password-stdin", "--empty-password"]
        run(args, input="\n", env=self.env)
        calls, status = [], None
        for line in open("trace.txt", errors="replace"):
            m = LINE.match(line)
            if not m:
                continue
            calls.append((m.group(2), line))
            if m.group(2) == "write" and line.split("(", 1)[1].startswith("1, "):
                found = re.search(r'\\"status\\":\\"([^\\"]*)\\"', line)
                if found:
                    status = found.group(1)
        return calls, status

    def levels(self):
        files = {}
        for f in sorted(os.listdir("d")):
            if not f.endswith(".fivo"):
                continue
            r = self.lab_run(["verify", "d/" + f])
            m = re.search(r'"level":(\d+)', r.stdout)
            files[f[:-5]] = int(m.group(1)) if m and r.returncode == 0 else -1
        ranking = {}
        if os.path.exists("d/quintor_hall_of_fame"):
            r = self.lab_run(["hof", "d/quintor_hall_of_fame"])
            for name, level in re.findall(r'"name":"([^"]*)","level":(\d+)', r.stdout):
                ranking[name] = int(level)
        return files, ranking

    def measure(self, which, mode):
        clean, _ = self.traced(which, [])
        names = [c[0] for c in clean]
        start = next(i for i, c in enumerate(clean) if "quintor_hall_of_fame.lock" in c[1])
        # Calls that follow the command (writing the answer, leaving) are not its own.
        end = next((i for i in range(len(clean) - 1, start, -1)
                    if clean[i][0] == "write" and clean[i][1].split("(", 1)[1].startswith("1, ")),
                   len(clean))
        # The last of the command's own calls of each kind, for a range that spares the answer.
        last = {}
        for i in range(start, end):
            last[names[i]] = names[:i + 1].count(names[i])
        counts = {"command": which, "mode": mode, "runs": 0, "disagree": 0,
                  "failureAlthoughDone": 0, "doneAlthoughNot": 0, "damaged": 0,
                  "leftAfterNext": 0}
        for i in range(start, end):
            if mode == "kill":
                k = names[:i + 1].count(names[i])
                injections = ["%s:signal=KILL:when=%d" % (names[i], k)]
            else:
                kinds = READONLY if mode == "readonly" else FULL
                error = "EROFS" if mode == "readonly" else "ENOSPC"
                injections = []
                for kind in kinds:
                    before = names[:i].count(kind)
                    if kind in last and last[kind] > before:
                        injections.append("%s:error=%s:when=%d..%d" % (kind, error, before + 1,
                                                                        last[kind]))
                if not injections:
                    continue
            _, status = self.traced(which, injections)
            files, ranking = self.levels()
            counts["runs"] += 1
            if any(v < 0 for v in files.values()):
                counts["damaged"] += 1
            ranked = {n: l for n, l in files.items() if l > 0}
            if ranked != ranking:
                counts["disagree"] += 1
            if which == "delete":
                changed = "Carl" not in files
                ok = status == "deleted"
            else:
                target = "Carl" if which == "save" else "Dora"
                changed = files.get(target) == 5
                ok = status == "saved"
            if status is not None and not ok and changed:
                counts["failureAlthoughDone"] += 1
            if ok and not changed:
                counts["doneAlthoughNot"] += 1
            self.again(which)
            files, ranking = self.levels()
            if {n: l for n, l in files.items() if l > 0} != ranking:
                counts["leftAfterNext"] += 1
        return counts

    def again(self, which):
        name = "Dora" if which == "new" else "Carl"
        patterns = "empty.txt" if which == "delete" else "p5.txt"
        if os.path.exists("d/%s.fivo" % name):
            who = ["--open", "d/%s.fivo" % name]
        else:
            who = ["--name", name]
        self.lab_run(["save", "--data", "d"] + who + ["--patterns", patterns,
                                                      "--password-stdin", "--empty-password"],
                     stdin="\n")


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    lab = args[0]
    modes, commands = ["kill", "readonly", "full"], ["save", "new", "delete"]
    for i, a in enumerate(args):
        if a == "--modes":
            modes = args[i + 1].split(",")
        if a == "--commands":
            commands = args[i + 1].split(",")
    bench = Bench(lab)
    try:
        for which in commands:
            for mode in modes:
                print(json.dumps(bench.measure(which, mode)), flush=True)
    finally:
        os.chdir("/")
        shutil.rmtree(bench.work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
