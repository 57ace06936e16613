#!/usr/bin/env bash
# The Debian package: built from a Release build (scripts/package-deb.sh), unpacked
# into a scratch root (dpkg -x), its dependencies checked against what dpkg has
# installed, the validators (desktop-file-validate, appstreamcli, lintian, man),
# the installed executable run from the scratch root, and the desktop behaviour
# (e2e/desktop.test.mjs) with that executable under Xvfb.
# Last line: "SUITE: N passed, M failed".
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/setup.sh"

passed=0
failed=0
log="$(mktemp)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch" "$log"' EXIT

check() {
  local name="$1"
  shift
  if "$@" >"$log" 2>&1; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name"
    sed 's/^/    /' "$log"
    failed=$((failed + 1))
  fi
}

finish() {
  echo "SUITE: $passed passed, $failed failed"
  exit $([ "$failed" -eq 0 ] && echo 0 || echo 1)
}

tarvik_ensure_packages dpkg-dev fakeroot lintian desktop-file-utils appstream man-db >/dev/null || true

# The Linux build's front end is the one shipped: built once, embedded again.
[ -f "$root/build/frontend-dist/index.html" ] && export TARVIK_FRONTEND_DIST="$root/build/frontend-dist"
# TARVIK_PACKAGE_BUILD may name another build folder (default build-package/).
deb="$(bash "$root/scripts/package-deb.sh" "${TARVIK_PACKAGE_BUILD:-$root/build-package}" 2>"$log" | tail -1)"
if [ ! -f "$deb" ]; then
  echo "not ok - the package builds"
  sed 's/^/    /' "$log"
  failed=$((failed + 1))
  finish
fi
echo "ok - the package builds: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
passed=$((passed + 1))
dpkg -x "$deb" "$scratch"
exe="$scratch/usr/bin/tarvik-print"

# Every Depends clause has an installed alternative at a version that satisfies it.
dependencies_installed() {
  local depends clause alternative name op version installed ok=0
  depends="$(dpkg-deb -f "$deb" Depends)"
  IFS=',' read -ra clauses <<<"$depends"
  for clause in "${clauses[@]}"; do
    local satisfied=0
    IFS='|' read -ra alternatives <<<"$clause"
    for alternative in "${alternatives[@]}"; do
      read -r name op version <<<"$(sed -E 's/^ *([^ (]+) *(\(([<>=]+) *([^)]+)\))? *$/\1 \3 \4/' <<<"$alternative")"
      installed="$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null | sed -n 's/^install ok installed //p')"
      [ -n "$installed" ] || continue
      if [ -z "$op" ] || dpkg --compare-versions "$installed" "$op" "${version% }"; then satisfied=1; break; fi
    done
    [ "$satisfied" -eq 1 ] || { echo "not satisfied: $clause"; ok=1; }
  done
  echo "Depends: $depends"
  return $ok
}
check "the dependencies computed by dpkg-shlibdeps are installed" dependencies_installed

layout() {
  local missing=0 f
  for f in usr/bin/tarvik-print usr/lib/tarvik-print/tarvik-print-{window,serve,cups,dbus,text,svg}.so \
           usr/share/tarvik-print/printer-driver-installer usr/share/applications/com.tarvik.print.desktop.desktop \
           usr/share/metainfo/com.tarvik.print.desktop.metainfo.xml usr/share/man/man1/tarvik-print.1.gz \
           usr/share/bash-completion/completions/tarvik-print usr/share/doc/tarvik-print/copyright \
           usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/tarvik-print.png \
           usr/share/icons/hicolor/scalable/apps/tarvik-print.svg; do
    [ -f "$scratch/$f" ] || { echo "missing: /$f"; missing=1; }
  done
  # Nothing runs at install or removal, so removal leaves nothing behind.
  local control
  control="$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')"
  [ "$control" = "control md5sums " ] || { echo "control files: $control"; missing=1; }
  return $missing
}
check "the files are where an installed studio looks for them" layout

licences() {
  local text
  text="$(cat "$scratch/usr/share/doc/tarvik-print/copyright")"
  for phrase in "DejaVu" "Terminus Font" "Work Sans" "Files: *" "nlohmann" "react"; do
    grep -qF "$phrase" <<<"$text" || { echo "the copyright file does not name $phrase"; return 1; }
  done
}
check "the copyright file carries the bundled fonts' and libraries' licences" licences

check "desktop-file-validate" desktop-file-validate "$scratch/usr/share/applications/com.tarvik.print.desktop.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic \
  "$scratch/usr/share/metainfo/com.tarvik.print.desktop.metainfo.xml"
check "lintian: no errors" lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"

man_page() {
  local warnings
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$scratch/usr/share/man/man1/tarvik-print.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  # Every verb and option the executable's own help names.
  local page help word missing=0
  page="$(zcat "$scratch/usr/share/man/man1/tarvik-print.1.gz" | sed 's/\\-/-/g')"
  help="$("$exe" --help; "$exe" print --help; "$exe" serve --help 2>&1; "$exe" virtual-printer --help 2>&1;
          "$exe" invoke 2>&1)"
  for word in $(grep -oE -- '--[a-z][a-z-]*|tarvik-print [a-z-]+' <<<"$help" | sed 's/^tarvik-print //' | sort -u); do
    grep -qF -- "$word" <<<"$page" || { echo "the manual page does not mention $word"; missing=1; }
  done
  return $missing
}
check "the manual page renders cleanly and covers every command and option" man_page

installed_version() {
  local out
  out="$("$exe" --version)" || return 1
  echo "$out"
  [ "$(head -1 <<<"$out")" = "Tarvik Print $(dpkg-deb -f "$deb" Version)" ]
}
check "the installed tarvik-print --version" installed_version

# The serve module loads from usr/lib/tarvik-print: nothing sits beside the executable.
installed_serve() {
  local out
  out="$(XDG_RUNTIME_DIR="$scratch" timeout 10 "$exe" serve --port 0 2>&1 & sleep 3; kill %1 2>/dev/null; wait)"
  echo "$out"
  grep -q "being served at http://127.0.0.1:" <<<"$out"
}
check "the installed executable finds its modules" installed_serve

# Text outside ASCII and SVG pictures are drawn by modules of their own: an
# installed studio must find them too.
installed_drawing() {
  local svg label out
  svg="$(printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40"/></svg>' | base64 -w0)"
  label='{"document":{"size":{"name":"a","width":40,"height":20},"elements":['
  label+='{"type":"text","id":"t","x":2,"y":2,"content":"Größe Ж","fontSize":"3"},'
  label+='{"type":"image","id":"i","x":20,"y":2,"width":10,"height":10,"data":"data:image/svg+xml;base64,'"$svg"'","dither":"threshold","threshold":128,"invert":false}]}}'
  out="$("$exe" invoke render_document "$label")" || return 1
  grep -q '"missingCharacters":\[\]' <<<"$out" || { echo "characters not drawn: ${out: -300}"; return 1; }
  grep -q '"leftOut":\[\]' <<<"$out" || { echo "a picture left out: ${out: -300}"; return 1; }
}
check "the installed executable draws text in any script and SVG pictures" installed_drawing

bash_completion() {
  local out
  out="$(bash -c 'source "$1"; COMP_WORDS=(tarvik-print print x.json --pa); COMP_CWORD=3; _tarvik_print; echo "${COMPREPLY[*]}"' \
         _ "$scratch/usr/share/bash-completion/completions/tarvik-print")"
  echo "$out"
  [ "$out" = "--paper" ]
}
check "bash completion completes an option" bash_completion

# The desktop behaviour with the installed executable, under Xvfb.
cd "$root/e2e" || finish
node_log="$(mktemp)"
TARVIK_PRINT="$exe" node --test --test-concurrency=1 desktop.test.mjs 2>&1 | tee "$node_log"
p=$(grep -E '^# pass [0-9]+$' "$node_log" | tail -1 | grep -oE '[0-9]+$')
f=$(grep -E '^# fail [0-9]+$' "$node_log" | tail -1 | grep -oE '[0-9]+$')
rm -f "$node_log"
if [ -z "$p" ] || [ -z "$f" ]; then failed=$((failed + 1)); else passed=$((passed + p)); failed=$((failed + f)); fi
finish
