# Shared by scripts/run and scripts/test: installs what the build needs and builds the program.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LARDERON_BUILD_DIR:-$ROOT/build}"

# Debian 12 / Ubuntu packages the build, the program and the tests need.
PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-l10n-tools qt6-tools-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libcups2-dev
  libzint-dev fonts-thai-tlwg
  libxlsxwriter-dev libzip-dev libuchardet-dev
  qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  libgtest-dev googletest
  libsqlite3-dev libpq-dev
  poppler-utils mupdf-tools zbar-tools xvfb xauth
  postgresql
)

# What scripts/package needs besides the build: the Debian tools and the three checks.
PACKAGING_PACKAGES=(
  debhelper dpkg-dev fakeroot
  lintian desktop-file-utils appstream
)

# Installs the packages named (the build's and the tests' when none are named) that are missing.
install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  local missing=()
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the targets named (everything when none are named).
build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
}
