#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Sourced by run.sh and test.sh; uses sudo when not running as root.
set -euo pipefail

# qt6-wayland: the platform plugin for Wayland sessions (without it Qt finds no display there);
# dpkg-dev and file: CPack's Debian package (dpkg-shlibdeps finds the dependencies).
# libcli11-dev: quintor-lab's command line (header only).
quintor_packages_build=(cmake ninja-build g++ pkg-config qt6-base-dev libsodium-dev libcli11-dev
  fonts-liberation qt6-translations-l10n libgl-dev qt6-wayland dpkg-dev file)
# weston: a headless Wayland compositor for the Wayland run; lintian checks the Debian package;
# python3-pyatspi, at-spi2-core, dbus-daemon: the run read through the accessibility bus;
# orca, speech-dispatcher: the run heard through a screen reader (its dummy speech module).
quintor_packages_test=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  xvfb xdotool x11-apps libx11-6 python3 desktop-file-utils appstream ccache weston lintian
  python3-pyatspi at-spi2-core dbus-daemon orca speech-dispatcher)

quintor_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
