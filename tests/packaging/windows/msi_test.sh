#!/usr/bin/env bash
# The MSI as a fleet's administrator uses it, under Wine with msiexec /qn: installed, installed
# again, upgraded by a newer version, refused by an older one, removed. An administrator's
# %ProgramData%\tolvan-saver\Living.txt lives through all of it untouched.
# Arguments (from packaging/windows/Msi.cmake): --wine-run --prefix --msi --version --make
# (cmake with the -D of the files that do not change) --make-script --scr --passwd --rules
# --work.
set -uo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --wine-run) wine_run=$2 ;; --prefix) prefix=$2 ;; --msi) msi=$2 ;; --version) version=$2 ;;
    --make) make=$2 ;; --make-script) make_script=$2 ;; --scr) scr=$2 ;; --passwd) passwd=$2 ;; --rules) rules=$2 ;;
    --work) work=$2 ;;
    *) echo "msi_test: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }
same() { cmp -s "$1" "$2"; }
missing() { [ ! -e "$1" ]; }

c=$prefix/drive_c
system_scr=$c/windows/system32/tolvan.scr
package_dir="$c/Program Files/tolvan-saver"
admin_file=$c/ProgramData/tolvan-saver/Living.txt

# Windows paths of the build's files: Wine shows the Unix root as drive Z:.
winpath() { echo "Z:$1"; }
msiexec() { "$wine_run" msiexec "$@" >/dev/null 2>&1; }
# The uninstall entries of the package: Add or Remove Programs' list, one line each.
entries() { "$wine_run" uninstaller --list 2>/dev/null | tr -d '\r' | grep -c "|||Tolvan Hallbrook Screen Saver$"; }
recorded_folder() {
  "$wine_run" reg query 'HKLM\SOFTWARE\Tolvan Hallbrook\tolvan-saver' /v InstallFolder 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *InstallFolder *REG_SZ *//p'
}

# A newer and an older version of the package. The newer one's program carries a mark at its
# end (bytes after the image, which Windows ignores) so that its replacing the older shows.
IFS=. read -r major minor patch <<<"$version"
newer_version=$major.$minor.$((patch + 1))
older_version=$((major - 1)).99.0
rm -rf "$work" && mkdir -p "$work" || exit 2
cp "$scr" "$work/tolvan.scr" && printf 'newer build\n' >>"$work/tolvan.scr"
$make -DVERSION="$newer_version" -DSCR="$work/tolvan.scr" -DOUTPUT="$work/newer.msi" -P "$make_script" >/dev/null &&
  $make -DVERSION="$older_version" -DSCR="$scr" -DOUTPUT="$work/older.msi" -P "$make_script" >/dev/null ||
  { echo "msi_test: could not make the test packages" >&2; exit 2; }

# Whatever an earlier, interrupted run left.
for package in "$msi" "$work/newer.msi"; do msiexec /x "$(winpath "$package")" /qn; done
rm -rf "$c/ProgramData/tolvan-saver"

msiexec /i "$(winpath "$msi")" /qn
check "msiexec /i /qn installs" [ $? -eq 0 ]
check "tolvan.scr is in the 64-bit system folder" same "$scr" "$system_scr"
check "tolvan-passwd.exe is in the package's folder" same "$passwd" "$package_dir/tolvan-passwd.exe"
check "the default rule lines are in the package's folder" same "$rules" "$package_dir/Living.txt"
check "the package records its folder for the saver" [ "$(recorded_folder)" = 'C:\Program Files\tolvan-saver\' ]
check "the package writes nothing to ProgramData" missing "$c/ProgramData/tolvan-saver"

msiexec /i "$(winpath "$msi")" /qn
check "the same package again succeeds" [ $? -eq 0 ]
check "the same package twice leaves one entry" [ "$(entries)" = 1 ]

# The administrator's own lines, which nothing of the package may touch from here on.
mkdir -p "$(dirname "$admin_file")"
printf 'Helpdesk 555 0100\r\nThe company rule\r\n' >"$admin_file"
cp "$admin_file" "$work/admin.txt"

msiexec /i "$(winpath "$work/newer.msi")" /qn
check "a newer version installs over the older" [ $? -eq 0 ]
check "the upgrade replaces the program" same "$work/tolvan.scr" "$system_scr"
check "the upgrade leaves one entry" [ "$(entries)" = 1 ]
check "the upgrade keeps the administrator's rule lines" same "$work/admin.txt" "$admin_file"

msiexec /i "$(winpath "$work/older.msi")" /qn
check "an older version over a newer is refused" [ $? -ne 0 ]
check "the refused package leaves the newer program" same "$work/tolvan.scr" "$system_scr"
check "the refused package leaves one entry" [ "$(entries)" = 1 ]

msiexec /x "$(winpath "$work/newer.msi")" /qn
check "msiexec /x /qn removes" [ $? -eq 0 ]
check "removal takes tolvan.scr" missing "$system_scr"
check "removal takes the package's folder" missing "$package_dir"
check "removal takes the recorded folder" [ -z "$(recorded_folder)" ]
check "removal takes the entry" [ "$(entries)" = 0 ]
check "removal keeps the administrator's rule lines" same "$work/admin.txt" "$admin_file"

rm -rf "$c/ProgramData/tolvan-saver"
[ "$failures" -eq 0 ] || { echo "$failures failed" >&2; exit 1; }
