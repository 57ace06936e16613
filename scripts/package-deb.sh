#!/usr/bin/env bash
# Builds the Debian package of the studio from a Release build:
#   scripts/package-deb.sh [BUILD_DIR]      (BUILD_DIR: build-package)
# writes BUILD_DIR/tarvik-print_VERSION_ARCH.deb and prints its path last.
# TARVIK_FRONTEND_DIST may name an already built front end to embed (the test
# run passes the Linux build's); otherwise it is built here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/setup.sh"
build="${1:-$root/build-package}"

tarvik_ensure_packages "${TARVIK_BUILD_PACKAGES[@]}" dpkg-dev fakeroot
[ -n "${TARVIK_FRONTEND_DIST:-}" ] || tarvik_ensure_frontend_packages

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=OFF \
        -DTARVIK_FRONTEND_DIST="${TARVIK_FRONTEND_DIST:-}" "${launcher[@]}" >/dev/null
elif [ -n "${TARVIK_FRONTEND_DIST:-}" ]; then
  cmake "$build" -DTARVIK_FRONTEND_DIST="$TARVIK_FRONTEND_DIST" >/dev/null
fi
nice -n 10 cmake --build "$build" -j"$(nproc)" --target tarvik-print tarvik_app_window tarvik_app_serve_module \
  tarvik_cups_module tarvik_dbus_module

version="$(sed -n 's/^project(tarvik_print VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
package=tarvik-print
# dpkg-shlibdeps expects the package's files in debian/PACKAGE.
work="$build/package-work"
stage="$work/debian/$package"
rm -rf "$work"
mkdir -p "$stage"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$work/debian/control"
install_file() { install -D -m "$1" "$2" "$stage/$3"; }

# The executable, its modules (found in ../lib/tarvik-print from /usr/bin) and resources.
install_file 0755 "$build/tarvik-print" usr/bin/tarvik-print
for module in window serve cups dbus text svg; do
  install_file 0644 "$build/tarvik-print-$module.so" "usr/lib/tarvik-print/tarvik-print-$module.so"
done
install_file 0755 "$root/resources/printer-driver-installer" usr/share/tarvik-print/printer-driver-installer
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/tarvik-print" \
  "$stage"/usr/lib/tarvik-print/*.so

# The desktop: menu entry, icons, AppStream metadata, manual page, completion.
linux="$root/resources/linux"
install_file 0644 "$linux/com.tarvik.print.desktop.desktop" usr/share/applications/com.tarvik.print.desktop.desktop
install_file 0644 "$linux/com.tarvik.print.desktop.metainfo.xml" usr/share/metainfo/com.tarvik.print.desktop.metainfo.xml
for size in 48 128 256; do
  install_file 0644 "$linux/icons/tarvik-print-$size.png" "usr/share/icons/hicolor/${size}x${size}/apps/tarvik-print.png"
done
install_file 0644 "$linux/icons/tarvik-print.svg" usr/share/icons/hicolor/scalable/apps/tarvik-print.svg
install -d "$stage/usr/share/man/man1"
gzip -9n -c "$linux/tarvik-print.1" >"$stage/usr/share/man/man1/tarvik-print.1.gz"
install_file 0644 "$linux/tarvik-print.bash-completion" usr/share/bash-completion/completions/tarvik-print

# Licences: ours, the fonts compiled in (DejaVu Sans, the printer's Terminus glyphs,
# the front end's Work Sans), and the libraries compiled in (the front end's
# JavaScript and the header-only C++ ones); the shared libraries come with their
# own packages.
doc="$stage/usr/share/doc/$package"
install -d "$doc"
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: Tarvik Print"
  echo "Upstream-Contact: Tarvik"
  echo
  echo "Files: *"
  echo "Copyright: 2026 Tarvik"
  echo "License: LicenseRef-Tarvik"
  sed 's/^$/./; s/^/ /' "$root/resources/LICENCE.txt"
  echo
  echo "Files: usr/bin/tarvik-print"
  echo "Comment: DejaVu Sans, compiled in for text drawn as graphics"
  echo "Copyright: Bitstream, Inc.; DejaVu changes are in the public domain"
  echo "License: Bitstream-Vera"
  sed 's/^$/./; s/^/ /' "$root/resources/fonts/DejaVuSans-LICENCE.txt"
  echo
  echo "Files: usr/bin/tarvik-print"
  echo "Comment: Terminus Font glyphs, compiled in for the printer's built-in fonts"
  echo "Copyright: 2010 Dimitar Toshkov Zhekov"
  echo "License: OFL-1.1"
  sed 's/^$/./; s/^/ /' "$root/src/raster/generated/font_licence.txt"
  echo
  echo "Files: usr/bin/tarvik-print"
  echo "Comment: libraries compiled in: nlohmann/json and cpp-httplib (MIT)"
  echo "Copyright: 2013-2022 Niels Lohmann; 2017 yhirose"
  echo "License: MIT"
  echo " Permission is hereby granted, free of charge, to any person obtaining a copy of this software and"
  echo " associated documentation files (the \"Software\"), to deal in the Software without restriction,"
  echo " including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense,"
  echo " and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so,"
  echo " subject to the following conditions:"
  echo " ."
  echo " The above copyright notice and this permission notice shall be included in all copies or substantial"
  echo " portions of the Software."
  echo " ."
  echo " THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT"
  echo " LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN"
  echo " NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY,"
  echo " WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE"
  echo " SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE."
  # The front end's packages as shipped (production dependencies only), each with its own text.
  if [ -d "$root/frontend/node_modules" ]; then
    (cd "$root/frontend" && npm ls --omit=dev --all --parseable 2>/dev/null) | tail -n +2 | sort -u | while read -r dir; do
      licence="$(ls "$dir"/LICEN[CS]E* "$dir"/licen[cs]e* 2>/dev/null | head -1 || true)"
      [ -n "$licence" ] || continue
      name="$(node -p "require('$dir/package.json').name + ' ' + require('$dir/package.json').version")"
      spdx="$(node -p "String(require('$dir/package.json').license || 'see text')")"
      echo
      echo "Files: usr/bin/tarvik-print"
      echo "Comment: front end: $name"
      echo "Copyright: see the licence text"
      echo "License: $spdx"
      sed 's/\r$//; s/^[[:space:]]*$/./; s/^/ /' "$licence"
    done
  fi
} >"$doc/copyright"
{
  echo "$package ($version) unstable; urgency=medium"
  echo
  echo "  * Tarvik Print $version."
  echo
  echo " -- Tarvik <print@tarvik.example>  $(date -R -d @"${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")"
} | gzip -9n >"$doc/changelog.gz"

# Dependencies as the binaries need them.
# (It finds the package's root by its DEBIAN folder.)
install -d "$stage/DEBIAN"
binaries=(-e "debian/$package/usr/bin/tarvik-print")
for module in "$stage"/usr/lib/tarvik-print/*.so; do binaries+=(-e "debian/$package/usr/lib/tarvik-print/${module##*/}"); done
depends="$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies"; exit 1; }

cat >"$stage/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: Tarvik <print@tarvik.example>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: graphics
Priority: optional
Description: label designer and printer for thermal label printers
 Tarvik Print is a studio for labels: pick a label size in millimetres, place
 text, barcodes, QR codes, lines and boxes, and print. Labels are sent raw in
 the printer's own language (TSPL) to a CUPS queue, a network printer or a
 serial or Bluetooth port; runs of labels can be printed from a spreadsheet.
CONTROL

(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 0755 {} +
deb="$build/${package}_${version}_${arch}.deb"
rm -f "$deb"
fakeroot dpkg-deb --build -Zxz "$stage" "$deb" >/dev/null
echo "$deb"
