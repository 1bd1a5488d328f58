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
  xvfb openbox x11-utils
  locales
)

tw_install_missing() {
  local missing=()
  local p
  local -A installed=()
  # One query for every package; a package dpkg does not know is missing.
  while read -r p; do
    installed[$p]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${TW_PACKAGES[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }')
  for p in "${TW_PACKAGES[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# Configures only when there is no build yet or a build file changed since;
# ninja re-runs the configuration itself for the files it knows of.
tw_needs_configure() {
  local top=$1
  [ -f "$top/build/build.ninja" ] && [ -f "$top/build/CMakeCache.txt" ] || return 0
  [ -n "$(find "$top" -path "$top/build" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) \
    -newer "$top/build/build.ninja" -print -quit)" ]
}

tw_build() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if tw_needs_configure "$top"; then
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$top/build" -j "$(nproc)"
}
