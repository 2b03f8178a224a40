#!/usr/bin/env bash
# run.sh without DISPLAY and WAYLAND_DISPLAY stops at once with its message, before it installs,
# configures or builds anything: cmake, apt-get, sudo and dpkg-query are fakes that record a call.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake apt-get sudo dpkg-query ninja; do
  printf '#!/bin/sh\necho %s >> "%s/called"\n' "$tool" "$work" > "$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" timeout 20 "$root/run.sh" 2>&1) || status=$?
fail=0
[ "$status" -eq 1 ] || { echo "run.sh exited with $status, expected 1"; fail=1; }
[[ "$out" == *"no display to open the window on"* ]] || { echo "message missing: $out"; fail=1; }
if [ -e "$work/called" ]; then
  echo "run.sh called before stopping: $(tr '\n' ' ' < "$work/called")"
  fail=1
fi
[ $fail -eq 0 ] && echo "run.sh stops at once without a display"
exit $fail
