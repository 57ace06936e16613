# Shared set-up for run.sh and test.sh: installs what is missing, builds.
# Sourced, not run.

TARVIK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build needs.
TARVIK_BUILD_PACKAGES=(
  cmake g++ make pkg-config
  nlohmann-json3-dev libfmt-dev libglib2.0-dev libcups2-dev libserialport-dev
  libwebkit2gtk-4.1-dev libcpp-httplib-dev libcsv-dev
  libzint-dev libqrencode-dev libpng-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev
  libstb-dev librsvg2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# Debian packages the tests need on top: a private cupsd, pseudo-terminals,
# a display for the window and a window manager that maximises it (cwm: the
# smallest in Debian that honours a maximised state asked for before the window
# shows; wmctrl asks it), a browser for the front end, a barcode reader and an
# OCR for the rendered labels, a system font with Chinese and Japanese characters
# for the fallback of the text the host draws, and what builds and checks the
# Debian package.
TARVIK_TEST_PACKAGES=(
  cups-daemon cups-client socat xvfb xauth chromium webkit2gtk-driver xdotool x11-utils cwm wmctrl zbar-tools
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu tesseract-ocr-rus fonts-wqy-microhei
  dpkg-dev fakeroot lintian desktop-file-utils appstream man-db
)

# Only for scripts/tools/generate-printer-font.py: the Terminus console fonts it
# reads. Not needed to build or test.
TARVIK_TOOL_PACKAGES=(console-setup-linux)
# Only for scripts/fuzz.sh: clang with libFuzzer and the sanitizers. Not needed to
# build or test.
TARVIK_FUZZ_PACKAGES=(clang libclang-rt-dev)
# Debian packages of the Windows build (scripts/build-windows.sh) and its tests
# under Wine (scripts/suites/windows.sh): the mingw-w64 cross compiler, GoogleTest's
# sources, NSIS for the installer, Wine to run it all.
TARVIK_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest nsis wine wine64 dpkg-dev
  nlohmann-json3-dev libfmt-dev libstb-dev
)

tarvik_apt_updated=0

# Debian's source index, for the Windows build's dependencies that Debian has no
# mingw-w64 build of: the machine's own Debian entries, as deb-src, in a file of
# their own (only the Windows build adds it).
tarvik_ensure_debian_sources() {
  apt-cache showsrc libcsv 2>/dev/null | grep -q '^Package:' && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local list entries=""
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && [ "$(basename "$list")" != tarvik-debian-src.sources ] || continue
    # Every stanza of a Debian archive that has binary packages, made a source stanza.
    entries+="$(awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ && /Types:[^\n]*deb/ && !/Enabled: *no/' "$list" \
                | sed -E 's/^Types:.*/Types: deb-src/')"
  done
  if [ -f /etc/apt/sources.list ]; then
    entries+="$(grep -E '^deb +[^ ]*debian' /etc/apt/sources.list | sed -E 's/^deb +/deb-src /')"
  fi
  [ -n "$entries" ] || { echo "no Debian archive is configured for apt"; return 1; }
  if grep -q '^Types:' <<<"$entries"; then
    printf '%s\n' "$entries" | $sudo tee /etc/apt/sources.list.d/tarvik-debian-src.sources >/dev/null
  else
    printf '%s\n' "$entries" | $sudo tee /etc/apt/sources.list.d/tarvik-debian-src.list >/dev/null
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Unpacks Debian's source package $2 into $1/$2 once (patches applied). When the
# mirror lacks a file of the newest version, an older version is taken, and as a
# last resort the upstream tarball that apt fetched and checked.
tarvik_debian_source() {
  local dest="$1" pkg="$2" version
  [ -f "$dest/$pkg/.unpacked" ] && return 0
  mkdir -p "$dest/download"
  rm -rf "${dest:?}/$pkg"
  for version in $(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2}' | sort -rV); do
    if (cd "$dest/download" && apt-get source -qq --download-only "$pkg=$version" >/dev/null 2>&1); then
      (cd "$dest/download" && dpkg-source -x "${pkg}_${version#*:}.dsc" "../$pkg" >/dev/null 2>&1) && break
    fi
  done
  if [ ! -d "$dest/$pkg" ]; then
    local orig
    orig="$(ls "$dest/download/${pkg}_"*.orig.tar.* 2>/dev/null | sort -rV | head -1)"
    [ -n "$orig" ] || { echo "cannot get Debian's source package $pkg"; return 1; }
    mkdir -p "$dest/$pkg" && tar -xf "$orig" -C "$dest/$pkg" --strip-components=1 || return 1
  fi
  touch "$dest/$pkg/.unpacked"
}

# The sources the Windows build compiles into $1: cpp-httplib (Debian's binary
# package has the declarations only, its code is a Linux library), libcsv, zint,
# libqrencode, libpng, FreeType and HarfBuzz.
tarvik_ensure_windows_sources() {
  local pkg
  for pkg in cpp-httplib libcsv zint qrencode libpng1.6 freetype harfbuzz; do
    [ -f "$1/$pkg/.unpacked" ] && continue
    tarvik_ensure_debian_sources || return 1
    tarvik_debian_source "$1" "$pkg" || return 1
  done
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
