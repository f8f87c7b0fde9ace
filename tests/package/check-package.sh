#!/usr/bin/env bash
# Builds the Debian package, installs it into a scratch root with dpkg --root,
# checks every installed file with the desktop's own validators, tries the
# completions and the programs from there, and removes the package again.
#   check-package.sh SOURCE_DIR WORK_DIR [BUILD_DIR]
# The package is built in BUILD_DIR (kept between runs), by default the
# source's build-package/; WORK_DIR is emptied first.
set -uo pipefail
src=$(cd "$1" && pwd)
work=$2
build=$(realpath -m "${3:-$src/build-package}")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# Runs a check, shows its output and fails on a non-zero status.
check() {
  local what=$1; shift
  "$@" >"$work/out.txt" 2>&1; local rc=$?
  cat "$work/out.txt"
  if [ $rc -ne 0 ]; then fail "$what (status $rc)"; else pass "$what"; fi
}
# The same for validators that report warnings only as text: any output fails.
quiet() {
  local what=$1; shift
  "$@" >"$work/out.txt" 2>&1; local rc=$?
  cat "$work/out.txt"
  if [ $rc -ne 0 ] || [ -s "$work/out.txt" ]; then fail "$what (status $rc)"; else pass "$what"; fi
}

rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd) || exit 1
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"

bash "$src/scripts/package.sh" "$build" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; echo "FAIL: package build"; exit 1; }
deb=$(ls "$build"/k900_*.deb)
pass "built $(basename "$deb")"

# --- the package as a whole ------------------------------------------------
fields=$(dpkg-deb --field "$deb" Package Depends Section)
echo "$fields"
for dep in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
  grep -q "$dep" <<<"$fields" || fail "Depends lacks $dep"
done
# Qt Network and the Kerberos libraries behind it cost start-up time and
# memory; the hand-over of files between starts does without them.
grep -q libqt6network6 <<<"$fields" && fail "Depends has libqt6network6"
# Kept warnings are overridden in the package itself, each with its reason.
check "lintian" lintian --fail-on error,warning --tag-display-limit 0 --display-info "$deb"
check "apt-get can install it" apt-get install --simulate --no-install-recommends "$deb"

# --- installed into a scratch root -----------------------------------------
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# Its post-install script runs here, outside the scratch root (chrootless),
# and sees DPKG_ROOT: it leaves this machine's udev alone.
check "dpkg --root installs it" dpkg --root="$root" --log=/dev/null --force-depends --force-not-root \
  --force-script-chrootless -i "$deb"
usr=$root/usr

# Its hints are suggestions (HamRadio "can be extended" with Network or Audio,
# which this program is not); warnings and errors fail.
check "desktop-file-validate" desktop-file-validate "$usr/share/applications/org.k900.Programmer.desktop"
grep -E -q '(warning|error):' "$work/out.txt" && fail "desktop-file-validate warns"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.k900.Programmer.metainfo.xml"
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$root"
# One licence, said the same everywhere: GPL-3.0-or-later.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$usr/share/metainfo/org.k900.Programmer.metainfo.xml" &&
  [ "$(grep -c '^License: GPL-3.0+$' "$usr/share/doc/k900/copyright")" = 2 ] &&
  grep -q '/usr/share/common-licenses/GPL-3' "$usr/share/doc/k900/copyright" && pass "licence GPL-3.0-or-later" \
  || fail "licence: metainfo or copyright does not say GPL-3.0-or-later"
check "MIME types against the format" xmllint --noout --schema "$src/tests/package/shared-mime-info.xsd" "$usr/share/mime/packages/k900.xml"
mkdir -p "$work/mime/packages" && cp "$usr/share/mime/packages/k900.xml" "$work/mime/packages/"
check "update-mime-database takes them" update-mime-database "$work/mime"
grep -q ':application/x-k900-data:\*\.qvd$' "$work/mime/globs2" && grep -q ':application/x-k900-alignment:\*\.qva$' "$work/mime/globs2" \
  || fail "globs for .qvd and .qva"
for page in k900 k900-programmer; do
  quiet "man --warnings $page(1)" sh -c 'LC_ALL=C.UTF-8 MANROFFSEQ="" MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null' _ "$usr/share/man/man1/$page.1.gz"
done
# The commands of k900(1) are the tool's own.
for cmd in $("$usr/bin/k900" --completion-table | awk -F'\t' '$1 == "command" { print $2 }'); do
  zcat "$usr/share/man/man1/k900.1.gz" | grep -qF "\\fBk900 ${cmd//-/\\-}\\fR" || fail "k900(1) lacks $cmd"
done

rules=$root/usr/lib/udev/rules.d/70-k900-cables.rules
optin=$usr/share/doc/k900/examples/71-k900-modemmanager-ignore.rules
for file in "$rules" "$optin"; do
if udevadm verify --help >/dev/null 2>&1; then
  check "udevadm verify $(basename "$file")" udevadm verify "$file"
else
  # udev before 253 has no verify: every rule line must at least be made of
  # KEY==/!=/=/+= "VALUE" terms, and every GOTO must find its LABEL.
  echo "udevadm verify is not available here; checking the rules' form instead"
  bad=$(grep -v -E '^\s*(#|$)' "$file" |
        grep -v -E '^[A-Z_]+(\{[A-Za-z_]+\})?(==|!=|=|\+=)"[^"]*"(, [A-Z_]+(\{[A-Za-z_]+\})?(==|!=|=|\+=)"[^"]*")*$')
  [ -z "$bad" ] && pass "udev rule form of $(basename "$file")" || fail "udev rule lines: $bad"
  for label in $(grep -o 'GOTO="[a-z_]*"' "$file" | sort -u | cut -d'"' -f2); do
    grep -q "^LABEL=\"$label\"" "$file" || fail "udev GOTO $label has no LABEL"
  done
fi
for id in 0403 067b 10c4 1a86; do grep -q "idVendor}==\"$id\"" "$file" || fail "$(basename "$file") lacks vendor $id"; done
done
# Every adapter on these chips goes to the user at the seat; ModemManager is
# kept only from cables that say they are programming cables (GSM modules
# use the same chips), unless the administrator opts in.
grep -qx 'TAG+="uaccess"' "$rules" || fail "udev rule lacks uaccess for every listed adapter"
mm=$(grep 'ID_MM_DEVICE_IGNORE' "$rules")
[ "$(wc -l <<<"$mm")" = 1 ] && grep -q 'ATTRS{product}==' <<<"$mm" && pass "ModemManager kept only from programming cables" \
  || fail "udev rule keeps ModemManager from other adapters: $mm"
[ "$(grep -c 'ENV{ID_MM_DEVICE_IGNORE}="1"' "$optin")" = 4 ] || fail "the opt-in file covers every chip"
postinst=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst 2>/dev/null)
grep -q 'udevadm trigger --subsystem-match=tty' <<<"$postinst" && pass "post-install applies the rule to cables plugged in" \
  || fail "post-install lacks udevadm trigger: $postinst"

for size in 16 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/org.k900.Programmer.png
  file "$png" | grep -q "$size x $size" || fail "icon $png is not ${size}x${size}"
done
for icon in apps/org.k900.Programmer mimetypes/application-x-k900-data mimetypes/application-x-k900-alignment; do
  check "icon $icon.svg" xmllint --noout "$usr/share/icons/hicolor/scalable/$icon.svg"
done

# The manual: where Help looks for it from the installed program, with every picture.
manual=$usr/share/k900/manual/index.html
# Written as polyglot HTML, so that the XML parser checks every tag is closed.
check "manual is well-formed" xmllint --noout "$manual"
for img in $(grep -o 'src="[^"]*"' "$manual" | cut -d'"' -f2); do
  [ -s "$(dirname "$manual")/$img" ] || fail "manual picture $img missing"
done
[ "$(readlink -f "$usr/bin/../share/k900/manual/index.html")" = "$(readlink -f "$manual")" ] || fail "Help's path to the manual"

# --- the programs and completions from the scratch root --------------------
export PATH="$usr/bin:$PATH"
[ "$(k900 --version)" = "k900 1.0" ] && pass "k900 --version" || fail "k900 --version: $(k900 --version 2>&1)"
k900-programmer --version 2>&1 | grep -qx "k900-programmer 1.0" && pass "k900-programmer --version" \
  || fail "k900-programmer --version: $(k900-programmer --version 2>&1)"

# A port for --port to complete: a virtual radio of our own.
k900 radio-sim --name completion >"$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do [ -e "$XDG_RUNTIME_DIR/k900-ports/completion" ] && break; sleep 0.1; done
mkdir -p "$work/files" && touch "$work/files/a.qvd" "$work/files/b.qva" "$work/files/c.txt"
cd "$work/files" || exit 1

bash_complete() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _k900 k900 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$usr/share/bash-completion/completions/k900" "$@" | sort | tr '\n' ' '
}
expect() { # what, got, wanted words (each must be there), then "--not" and words that must not
  local what=$1 got=" $2 "; shift 2; local ok=1 neg=0
  for w in "$@"; do
    if [ "$w" = --not ]; then neg=1; continue; fi
    if [ $neg = 0 ] && [[ $got != *" $w "* ]]; then ok=0; fi
    if [ $neg = 1 ] && [[ $got == *" $w "* ]]; then ok=0; fi
  done
  [ $ok = 1 ] && pass "$what" || fail "$what: got [$got]"
}
expect "bash: commands" "$(bash_complete k900 '')" read write report radio-sim ports
expect "bash: options of read" "$(bash_complete k900 read --)" --port --output --help --not --pace
expect "bash: --port completes ports" "$(bash_complete k900 read --port '')" "$XDG_RUNTIME_DIR/k900-ports/completion"
expect "bash: data files for write" "$(bash_complete k900 write --port x '')" a.qvd --not b.qva c.txt
expect "bash: alignment files for align-write" "$(bash_complete k900 align-write '')" b.qva --not a.qvd
expect "bash: --output of report" "$(bash_complete k900 report a.qvd --output '')" --not a.qvd b.qva

fish_complete() {
  fish --no-config -c "set -p fish_complete_path $usr/share/fish/vendor_completions.d; complete -C '$1'" | cut -f1 | sort | tr '\n' ' '
}
if command -v fish >/dev/null; then
  expect "fish: commands" "$(fish_complete 'k900 ')" read write report ports
  expect "fish: options of write" "$(fish_complete 'k900 write --')" --port --help --not --output
  expect "fish: --port completes ports" "$(fish_complete 'k900 read --port ')" "$XDG_RUNTIME_DIR/k900-ports/completion"
  expect "fish: data files for write" "$(fish_complete 'k900 write --port x ')" a.qvd --not b.qva c.txt
  expect "fish: k900-programmer opens data files" "$(fish_complete 'k900-programmer ')" a.qvd --not b.qva
else
  fail "fish is not installed"
fi
zsh_complete() {
  zsh -f "$src/tests/package/zsh-complete.zsh" "$usr/share/zsh/vendor-completions" "$1" | tr '\n' ' '
}
if command -v zsh >/dev/null; then
  expect "zsh: commands" "$(zsh_complete 'k900 ')" read write report radio-sim ports
  expect "zsh: options of read" "$(zsh_complete 'k900 read --')" --port --output --help --not --pace
  expect "zsh: --port completes ports" "$(zsh_complete 'k900 read --port ')" "$XDG_RUNTIME_DIR/k900-ports/completion" \
    --not a.qvd c.txt
  expect "zsh: data files for write" "$(zsh_complete 'k900 write --port x ')" a.qvd --not b.qva c.txt
  expect "zsh: alignment files for align-write" "$(zsh_complete 'k900 align-write ')" b.qva --not a.qvd
  expect "zsh: k900-programmer opens data files" "$(zsh_complete 'k900-programmer ')" a.qvd --not b.qva
else
  fail "zsh is not installed"
fi
kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null
cd "$work" || exit 1

# --- removed again -----------------------------------------------------------
check "dpkg --root removes it" dpkg --root="$root" --log=/dev/null --force-not-root --force-script-chrootless \
  --purge k900
left=$(find "$root" -path "$root/var/lib/dpkg" -prune -o \( -type f -o -type l \) -print)
[ -z "$left" ] && pass "nothing left behind" || fail "left behind: $left"

echo "package check: $failures failed"
[ $failures -eq 0 ]
