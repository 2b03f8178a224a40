#!/usr/bin/env bash
# Builds Quintor (installing what is missing) and starts it. Arguments go to the program.
set -euo pipefail
# The checkout, by its full path; the program starts in the caller's folder, so a relative file
# name means what it means there.
here="$(cd "$(dirname "$0")" && pwd)"
# Said before installing or building anything: without a display the window cannot open.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "quintor: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 1
fi
source "$here/scripts/deps.sh"
quintor_install "${quintor_packages_build[@]}"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build" -j2
exec "$here/build/app/quintor" "$@"
