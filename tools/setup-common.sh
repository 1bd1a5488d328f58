# Shared by run.sh and test.sh: install the Debian packages that are missing,
# then configure and build into build/.
TW_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld
  libboost-dev libsqlite3-dev libpugixml-dev qt6-base-dev
  libusb-1.0-0-dev zlib1g-dev libminizip-dev libbluetooth-dev libsodium-dev
  libgtest-dev libgmock-dev fonts-dejavu-core
  poppler-utils libxml2-utils sqlite3
  libsystemd-dev umockdev libumockdev-dev dbus-daemon unzip
  libpq-dev postgresql
  locales
)

tw_install_missing() {
  local missing=()
  local p
  for p in "${TW_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

tw_build() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  # Configuring again is cheap and picks up folders that joined the build.
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build" -j "$(nproc)"
}
