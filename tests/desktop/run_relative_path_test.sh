#!/usr/bin/env bash
# run.sh started from another folder with a relative file name: the program starts in the
# caller's folder, so the name means the file there. run.sh runs from a copy of the checkout whose
# build is a fake program that reports its folder and whether it finds the file; cmake is a fake
# that builds nothing.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/checkout/scripts" "$work/checkout/build/app" "$work/bin" "$work/elsewhere"
cp "$root/run.sh" "$work/checkout/"
cp "$root/scripts/deps.sh" "$work/checkout/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
# Every package counts as installed: nothing is installed.
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho "folder=$PWD"\n[ -f "$1" ] && echo "found $1"\n' > "$work/checkout/build/app/quintor"
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query" "$work/checkout/build/app/quintor"
echo knowledge > "$work/elsewhere/Piet.fivo"
out=$(cd "$work/elsewhere" && DISPLAY=:99 PATH="$work/bin:$PATH" timeout 20 ../checkout/run.sh Piet.fivo 2>&1)
fail=0
[[ "$out" == *"folder=$work/elsewhere"* ]] || { echo "the program did not start in the caller's folder: $out"; fail=1; }
[[ "$out" == *"found Piet.fivo"* ]] || { echo "the program did not find Piet.fivo: $out"; fail=1; }
[ $fail -eq 0 ] && echo "run.sh keeps a relative path the caller's"
exit $fail
