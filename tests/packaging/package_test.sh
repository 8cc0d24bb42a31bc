#!/usr/bin/env bash
# The Debian package and `cmake --install`, checked from the outside as an administrator
# would: the package is built from this build folder into a folder of the test's own,
# unpacked into a temporary root and its programs run from there. Nothing is installed
# into the machine.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION CHECK
#
# CHECK is one of: layout (the file list, the control fields, the same files from
# `cmake --install`), programs (--version, manual pages, the settings entry), rules (where
# Living.txt is found), desktop (the launcher, the icons and the software centres' entry),
# lintian. Exit 77 (skipped, with the reason printed) when a tool is
# missing.
set -euo pipefail

build=$1
source=$2
version=$3
check=$4

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps file gzip; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvan-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The package, from this build's install rules.
arch=$(dpkg --print-architecture)
deb=$work/out/tolvan-saver_${version}_${arch}.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not build the package"; }
[ -f "$deb" ] || { ls "$work/out"; fail "no $(basename "$deb")"; }
root=$work/root
dpkg-deb -x "$deb" "$root"

# Every path in the package (files, links, folders), one a line, without the leading ".".
package_paths() { dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/$' | sort; }

expected_files() {
  cat <<END
/etc/tolvan-saver/Living.txt
/etc/xdg/autostart/tolvan-idle.desktop
/usr/bin/spritetool
/usr/bin/tolvan-idle
/usr/bin/tolvan-passwd
/usr/bin/tolvan-render
/usr/bin/tolvan-saver
/usr/libexec/xscreensaver/tolvan-saver
/usr/share/applications/tolvan-saver.desktop
/usr/share/doc/tolvan-saver/README.md
/usr/share/doc/tolvan-saver/changelog.gz
/usr/share/doc/tolvan-saver/copyright
/usr/share/icons/hicolor/128x128/apps/tolvan-saver.png
/usr/share/icons/hicolor/16x16/apps/tolvan-saver.png
/usr/share/icons/hicolor/24x24/apps/tolvan-saver.png
/usr/share/icons/hicolor/256x256/apps/tolvan-saver.png
/usr/share/icons/hicolor/32x32/apps/tolvan-saver.png
/usr/share/icons/hicolor/48x48/apps/tolvan-saver.png
/usr/share/icons/hicolor/64x64/apps/tolvan-saver.png
/usr/share/man/man1/spritetool.1.gz
/usr/share/man/man1/tolvan-idle.1.gz
/usr/share/man/man1/tolvan-passwd.1.gz
/usr/share/man/man1/tolvan-render.1.gz
/usr/share/man/man6/tolvan-saver.6.gz
/usr/share/metainfo/com.example.vardenroll.TolvanSaver.metainfo.xml
/usr/share/xscreensaver/config/tolvan-saver.xml
END
}

check_layout() {
  # The package holds exactly these files and the folders above them.
  diff <(package_paths | while read -r p; do [ -d "$root$p" ] && [ ! -L "$root$p" ] || echo "$p"; done) \
       <(expected_files) || fail "the package's files differ from the layout (< package, > expected)"
  [ "$(readlink "$root/usr/bin/tolvan-saver")" = ../libexec/xscreensaver/tolvan-saver ] ||
    fail "/usr/bin/tolvan-saver is not a relative link to the saver"
  cmp "$root/etc/tolvan-saver/Living.txt" "$source/resources/Living.txt" || fail "Living.txt is not the default one"
  local program
  for program in usr/libexec/xscreensaver/tolvan-saver usr/bin/tolvan-passwd usr/bin/spritetool usr/bin/tolvan-render \
                 usr/bin/tolvan-idle; do
    file -L "$root/$program" | grep -q 'ELF.*, stripped' || fail "$program is not a stripped program"
  done

  # Control fields: the dependencies come from the libraries the programs link.
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for library in libc6 libstdc++6 libssl3; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library"
  done
  [ "$(dpkg-deb -f "$deb" Recommends)" = xscreensaver ] || fail "xscreensaver is not recommended"
  [ "$(dpkg-deb -f "$deb" Package)" = tolvan-saver ] || fail "the package is not named tolvan-saver"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  dpkg-deb -f "$deb" Description | sed -n 2p | grep -q . || fail "the description has no long text"
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/tolvan-saver/Living.txt ||
    fail "Living.txt is not a conffile"

  # `cmake --install` with the prefix /usr gives the same files.
  local dest=$work/dest
  DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
  diff <(cd "$dest" && find . ! -type d | sed 's|^\.||' | sort) <(expected_files) ||
    fail "cmake --install gives other files than the package (< install, > package)"
  # ... and another prefix keeps the rule lines inside it.
  local other=$work/other
  cmake --install "$build" --prefix "$other" >"$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install --prefix failed"; }
  [ -f "$other/etc/tolvan-saver/Living.txt" ] || fail "the prefix $other has no etc/tolvan-saver/Living.txt"
  grep -qx "Exec=$other/bin/tolvan-idle" "$other/etc/xdg/autostart/tolvan-idle.desktop" ||
    fail "the prefix $other's autostart entry does not start its own tolvan-idle"
}

# The idle watcher's autostart entry: hidden from menus, valid, kept over upgrades.
check_autostart() {
  command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is missing (scripts/install-deps installs it)"
  local entry=$root/etc/xdg/autostart/tolvan-idle.desktop
  desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
  grep -qx NoDisplay=true "$entry" || fail "the autostart entry shows in menus"
  grep -qx Exec=/usr/bin/tolvan-idle "$entry" || fail "the autostart entry does not start /usr/bin/tolvan-idle"
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/tolvan-idle.desktop ||
    fail "the autostart entry is not a conffile"
}

check_programs() {
  local program
  for program in usr/bin/tolvan-saver usr/bin/tolvan-passwd usr/bin/spritetool usr/bin/tolvan-render; do
    local name output
    name=$(basename "$program")
    output=$("$root/$program" --version) || fail "$name --version did not end with 0"
    [ "$output" = "$name $version" ] || fail "$name --version printed \"$output\""
  done

  # The manual pages read without a warning.
  if command -v groff >/dev/null; then
    local page
    for page in "$root"/usr/share/man/man*/*.gz; do
      local warnings
      warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
      [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
      zcat "$page" | grep -q "^\.TH .*\"tolvan-saver $version\"" || fail "$(basename "$page") does not name version $version"
    done
  else
    echo "groff is missing: the manual pages are not read (scripts/install-deps installs groff-base)"
  fi

  # XScreenSaver's entry: the program by name and its switch beginning with a hyphen.
  if command -v python3 >/dev/null; then
    python3 - "$root/usr/share/xscreensaver/config/tolvan-saver.xml" <<'PY' || fail "the settings entry is not as XScreenSaver reads it"
import sys, xml.etree.ElementTree as tree
saver = tree.parse(sys.argv[1]).getroot()
assert saver.tag == "screensaver" and saver.get("name") == "tolvan-saver" and saver.get("_label"), saver.attrib
args = [c.get("arg") for c in saver.findall("command")]
assert args == ["--root"], args
assert saver.findtext("_description").strip()
PY
  fi
}

# The installed renderer engraves for some virtual seconds; the frame shows which rule line
# it found. Rendering with --living FILE gives the frame of each file for comparison.
render() {  # OUTPUT_PNG [tolvan-render options]
  local out=$1
  shift
  rm -rf "$work/frames"
  "$root/usr/bin/tolvan-render" --size 640x480 --seconds 4 --every 0 "$@" -o "$work/frames" >/dev/null ||
    fail "tolvan-render $* failed"
  mv "$work/frames"/frame-*.png "$out"
}

check_rules() {
  local places=$work/places
  mkdir -p "$places/user" "$places/system/tolvan-saver"
  local user=$places/user/Living.txt
  local beside=$root/usr/bin/Living.txt
  local system=$root/etc/tolvan-saver/Living.txt
  printf 'Helpdesk\nUSER RULE FROM HOME\nSecond\n' >"$user"
  printf 'Helpdesk\nWW BESIDE THE RENDERER WW\nSecond\n' >"$places/beside.txt"
  printf 'Helpdesk\nM SYSTEM M\nSecond\n' >"$places/system.txt"
  cp "$system" "$places/packaged.txt"
  cp "$places/system.txt" "$system"

  local name
  for name in user beside system; do
    local file=$places/$name.txt
    [ "$name" = user ] && file=$user
    render "$places/expect-$name.png" --living "$file"
  done
  cmp -s "$places/expect-user.png" "$places/expect-beside.png" && fail "two rule lines give the same frame"
  cmp -s "$places/expect-beside.png" "$places/expect-system.png" && fail "two rule lines give the same frame"

  # The user's folder first, then beside the program, then the administrator's file: each
  # place is found while the ones after it hold a file too.
  cp "$places/beside.txt" "$beside"
  TOLVAN_CONFIG_DIR=$places/user render "$places/got-user.png"
  cmp -s "$places/got-user.png" "$places/expect-user.png" || fail "the user's Living.txt was not the one read"
  TOLVAN_CONFIG_DIR=$places/empty render "$places/got-beside.png"
  cmp -s "$places/got-beside.png" "$places/expect-beside.png" || fail "Living.txt beside the program was not the one read"
  rm "$beside"
  TOLVAN_CONFIG_DIR=$places/empty render "$places/got-system.png"
  cmp -s "$places/got-system.png" "$places/expect-system.png" || fail "the package's /etc/tolvan-saver/Living.txt was not the one read"

  # The environment names another administrator's folder.
  cp "$places/packaged.txt" "$system"
  cp "$places/system.txt" "$places/system/tolvan-saver/Living.txt"
  TOLVAN_CONFIG_DIR=$places/empty TOLVAN_SYSCONFDIR=$places/system render "$places/got-override.png"
  cmp -s "$places/got-override.png" "$places/expect-system.png" || fail "TOLVAN_SYSCONFDIR was not followed"

  # --living wins over every place.
  TOLVAN_CONFIG_DIR=$places/user render "$places/got-living.png" --living "$places/beside.txt"
  cmp -s "$places/got-living.png" "$places/expect-beside.png" || fail "--living did not win over the user's file"
}

check_desktop() {
  local tool
  for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps installs it)"
  done
  local entry=$root/usr/share/applications/tolvan-saver.desktop
  local metainfo=$root/usr/share/metainfo/com.example.vardenroll.TolvanSaver.metainfo.xml
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; fail "desktop-file-validate rejects the entry"; }
  [ -z "$report" ] || { echo "$report"; fail "desktop-file-validate has remarks on the entry"; }
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$report"; fail "appstreamcli rejects the metadata"; }
  echo "$report"
  ! grep -qE '^[EW]:' <<<"$report" || fail "appstreamcli reports errors or warnings"

  # What the entry starts and shows is in the package.
  grep -qx 'Exec=tolvan-saver /c' "$entry" || fail "the launcher does not open the about dialog"
  [ -x "$root/usr/bin/tolvan-saver" ] || fail "the launcher's command is not in /usr/bin"
  grep -qx 'Icon=tolvan-saver' "$entry" || fail "the launcher names another icon"
  grep -q '<launchable type="desktop-id">tolvan-saver.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch the entry"

  # Each icon is a PNG of the size its folder says.
  local size icon width height
  for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/tolvan-saver.png
    file "$icon" | grep -q 'PNG image data' || fail "$icon is not a PNG picture"
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    height=$(od -An -tu1 -j20 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
  done
}

check_lintian() {
  command -v lintian >/dev/null || skip "lintian is missing (scripts/install-deps installs it)"
  local report
  report=$(lintian --no-cfg --tag-display-limit 0 "$deb" 2>&1) || true
  echo "$report"
  ! grep -q '^E:' <<<"$report" || fail "lintian reports errors"
}

case $check in
  layout) check_layout ;;
  programs) check_programs ;;
  rules) check_rules ;;
  desktop) check_desktop ;;
  lintian) check_lintian ;;
  autostart) check_autostart ;;
  *) fail "unknown check $check" ;;
esac
echo "package $check: ok"
