#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the program, its launcher entry,
# icon, metainfo and mime type land in the standard places and that the launcher names the
# installed program and icon.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
for f in bin/quintor \
         share/applications/org.quintor.Quintor.desktop \
         share/metainfo/org.quintor.Quintor.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.quintor.Quintor.svg \
         share/mime/packages/org.quintor.Quintor.xml; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; fail=1; }
done
[ -x "$prefix/bin/quintor" ] || { echo "bin/quintor is not executable"; fail=1; }
entry="$prefix/share/applications/org.quintor.Quintor.desktop"
# By its full path: a session's search path may lack the prefix's bin folder.
grep -qx "Exec=$prefix/bin/quintor %f" "$entry" || { echo "launcher does not start $prefix/bin/quintor: $(grep ^Exec "$entry")"; fail=1; }
# No install marks the program as run from its build folder (its data would land beside it).
[ ! -e "$prefix/bin/quintor-build-folder" ] || { echo "the build folder's mark was installed"; fail=1; }
grep -qx 'Icon=org.quintor.Quintor' "$entry" || { echo "launcher icon name differs"; fail=1; }
desktop-file-validate "$entry" || fail=1
appstreamcli validate --no-net "$prefix/share/metainfo/org.quintor.Quintor.metainfo.xml" >/dev/null || fail=1
[ $fail -eq 0 ] && echo "install layout ok"
exit $fail
