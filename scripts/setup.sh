# Shared set-up for run.sh and test.sh: installs what is missing, builds.
# Sourced, not run.

TARVIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build needs.
TARVIK_BUILD_PACKAGES=(
  cmake g++ make pkg-config
  nlohmann-json3-dev libfmt-dev libglib2.0-dev libcups2-dev libserialport-dev
  libwebkit2gtk-4.1-dev libcpp-httplib-dev libcsv-dev
  libzint-dev libqrencode-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Debian packages the tests need on top: a private cupsd, pseudo-terminals,
# a display for the window, a browser for the front end, a barcode reader for
# the rendered labels.
TARVIK_TEST_PACKAGES=(
  cups-daemon cups-client socat xvfb xauth chromium webkit2gtk-driver xdotool x11-utils zbar-tools
)

# Only for scripts/fuzz.sh: clang with libFuzzer and the sanitizers. Not needed to
# build or test.
TARVIK_FUZZ_PACKAGES=(clang libclang-rt-dev)
# Debian packages of the Windows build (scripts/build-windows.sh) and its tests
# under Wine (scripts/suites/windows.sh): the mingw-w64 cross compiler, GoogleTest's
# sources, NSIS for the installer, Wine to run it all.
TARVIK_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix googletest nsis wine wine64 dpkg-dev
  nlohmann-json3-dev libfmt-dev
)

tarvik_apt_updated=0

# cpp-httplib's header in Debian's binary package is the declarations only (the
# code is in libcpp-httplib.so, a Linux library); the Windows build compiles the
# header-only httplib.h of Debian's source package, patches applied, unpacked
# into $1 (once). Needs Debian's source index, added here when missing.
tarvik_ensure_httplib_source() {
  local dest="$1"
  ls "$dest"/cpp-httplib-*/httplib.h >/dev/null 2>&1 && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if ! apt-get source --print-uris cpp-httplib >/dev/null 2>&1; then
    $sudo tee /etc/apt/sources.list.d/tarvik-debian-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  fi
  mkdir -p "$dest"
  (cd "$dest" && apt-get source -qq cpp-httplib >/dev/null 2>&1)
  ls "$dest"/cpp-httplib-*/httplib.h >/dev/null 2>&1
}

# Installs the packages among "$@" that are not installed yet.
tarvik_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ! command -v node >/dev/null 2>&1; then missing+=(nodejs npm); fi
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ $tarvik_apt_updated -eq 0 ]; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    tarvik_apt_updated=1
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Installs the npm packages of the front end and of the end-to-end tests when a
# lock file changed since the last install.
tarvik_ensure_frontend_packages() {
  local dir
  for dir in "$TARVIK_ROOT/frontend" "$TARVIK_ROOT/e2e"; do
    [ -f "$dir/package.json" ] || continue
    if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
      (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) || return 1
    fi
  done
}

# Configures and builds into build/.
tarvik_build() {
  local build="$TARVIK_ROOT/build"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$TARVIK_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$build" -j"$(nproc)"
}
