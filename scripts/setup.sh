#!/usr/bin/env bash
# Installs the Debian packages the build needs (as root), or prints the one
# apt-get line to run and stops. Sourced by play.sh and test.sh.
set -euo pipefail

BANTOVELLE_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev libimgui-dev libcli11-dev libstb-dev
  libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  appstream desktop-file-utils
  python3
)

source "$(dirname "${BASH_SOURCE[0]}")/lib/packages.sh"
install_missing_packages "${BANTOVELLE_PACKAGES[@]}"
