#!/usr/bin/env bash
# Installs everything needed to build, run and test on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  build-essential cmake git ca-certificates ccache \
  libgtest-dev libgmock-dev googletest \
  qt6-base-dev qt6-base-dev-tools libgl-dev \
  clang libclang-rt-14-dev clang-format \
  libpalm-perl perl \
  xvfb xauth x11-apps imagemagick fonts-ipafont-gothic \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 zip \
  pkg-config libgraphviz-dev libexpat1-dev qt6-svg-dev xdotool
