#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack, as the README says, unpacks it
# into a scratch root and checks its name, its control fields, that it holds exactly the
# program, launcher entry, icon, metainfo, file type, manual page, copyright and changelog, and
# that lintian finds no error and no warning in it.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >/dev/null
fail=0
check() { "$@" >/dev/null 2>&1 || { echo "failed: ${*: -1}"; fail=1; }; }

debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one package, got: ${debs[*]}"; exit 1; }
deb="${debs[0]}"
field() { dpkg-deb -f "$deb" "$1"; }
version="$(field Version)"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "quintor_${version}_${arch}.deb" ] ||
  { echo "package file is named $(basename "$deb")"; fail=1; }
[ "$(field Package)" = quintor ] || { echo "package name: $(field Package)"; fail=1; }
[ "$(field Architecture)" = "$arch" ] || { echo "architecture: $(field Architecture)"; fail=1; }
[ "$(field Section)" = games ] || { echo "section: $(field Section)"; fail=1; }
depends="$(field Depends)"
# The libraries come from the binary; the font is named by hand.
for dep in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libsodium23 fonts-liberation; do
  [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] ||
    { echo "Depends lacks $dep: $depends"; fail=1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
expected="usr/games/quintor
usr/share/applications/org.quintor.Quintor.desktop
usr/share/doc/quintor/changelog.gz
usr/share/doc/quintor/copyright
usr/share/icons/hicolor/scalable/apps/org.quintor.Quintor.svg
usr/share/man/man6/quintor.6.gz
usr/share/metainfo/org.quintor.Quintor.metainfo.xml
usr/share/mime/packages/org.quintor.Quintor.xml"
actual="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || { echo "package files differ:"; diff <(echo "$expected") <(echo "$actual") || true; fail=1; }
[ -x "$root/usr/games/quintor" ] || { echo "the program is not executable"; fail=1; }
file "$root/usr/games/quintor" | grep -q 'ELF.*, stripped' || { echo "the program is not a stripped ELF file"; fail=1; }
# By its full path: root's search path has no /usr/games.
grep -qx 'Exec=/usr/games/quintor %f' "$root/usr/share/applications/org.quintor.Quintor.desktop" ||
  { echo "launcher does not start /usr/games/quintor"; fail=1; }
check desktop-file-validate "$root/usr/share/applications/org.quintor.Quintor.desktop"
check appstreamcli validate --no-net "$root/usr/share/metainfo/org.quintor.Quintor.metainfo.xml"
zcat "$root/usr/share/doc/quintor/changelog.gz" | head -1 | grep -qF "quintor ($version)" ||
  { echo "changelog does not start with version $version"; fail=1; }
# Every folder rwxr-xr-x, every file rw-r--r-- but the program, all owned by root.
odd="$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 !~ /^d/ && $1 != "-rw-r--r--" && $NF != "./usr/games/quintor") || ($1 ~ /^d/ && $1 != "drwxr-xr-x")')"
[ -z "$odd" ] || { echo "unexpected owner or mode:"; echo "$odd"; fail=1; }

if ! lintian --fail-on error,warning "$deb" 2>/dev/null; then
  echo "lintian reports errors or warnings"
  fail=1
fi
[ $fail -eq 0 ] && echo "package $(basename "$deb") ok"
exit $fail
