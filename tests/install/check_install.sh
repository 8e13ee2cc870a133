#!/usr/bin/env bash
# Installs into a throwaway root and checks the layout a desktop needs, then validates the
# desktop entry, the metainfo and the manual page as installed.
#   check_install.sh BUILD_DIR WORK_DIR KALIDON
set -euo pipefail
build=$1 work=$2 program=$3
for tool in desktop-file-validate appstreamcli groff; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$work"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
root=$work/root/usr
id=il.co.kalidon.Kalidon
fail=0
need() { [ -e "$root/$1" ] || { echo "FAIL: $1 is not installed"; fail=1; }; }

need bin/kalidon
for f in dvash.tav anixw.gif "!קרא-אותי.txt" effect; do need "share/kalidon/$f"; done
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/man/man1/kalidon.1.gz
need share/doc/kalidon/LICENSE
need share/icons/hicolor/scalable/apps/kalidon.svg
for size in 16 22 24 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/kalidon.png
    need "$png"
    [ -e "$root/$png" ] || continue
    # PNG width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$root/$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || { echo "FAIL: $png is $dims"; fail=1; }
done
# Nothing but the program goes to bin/: no test or benchmark programs.
extra=$(find "$root/bin" -mindepth 1 ! -name kalidon)
[ -z "$extra" ] || { echo "FAIL: more than the program in bin/: $extra"; fail=1; }

desktop=$root/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail=1
for key in 'Name\[he\]' 'Comment\[he\]' Name Comment; do
    grep -q "^$key=" "$desktop" || { echo "FAIL: no $key in the desktop entry"; fail=1; }
done
grep -qx 'Categories=AudioVideo;Audio;Midi;Music;Education;' "$desktop" \
    || { echo "FAIL: the desktop entry's categories"; fail=1; }
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -e "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] \
    || { echo "FAIL: the desktop entry's icon '$icon' is not installed"; fail=1; }
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -e "$root/bin/$exec_name" ] || { echo "FAIL: the desktop entry runs '$exec_name'"; fail=1; }

metainfo=$root/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail=1
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || { echo "FAIL: the metainfo does not launch $id.desktop"; fail=1; }

man=$(mktemp)
trap 'rm -f "$man"' EXIT
gzip -dc "$root/share/man/man1/kalidon.1.gz" >"$man"
warnings=$(groff -man -ww -z "$man" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: the manual page: $warnings"; fail=1; }
# Every option the program prints in its help is in the manual page.
plain=$(sed 's/\\-/-/g' "$man")
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$plain" || { echo "FAIL: $option is not in the manual page"; fail=1; }
done
# The manual page names the version the program prints.
version=$("$program" --version)
head -n1 "$man" | grep -qF "\"$version\"" || { echo "FAIL: the manual page is not of $version"; fail=1; }
exit $fail
