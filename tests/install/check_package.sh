#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a throwaway folder and
# checks that the unpacked program runs, finds its data beside itself, and that the
# package names its dependencies.
#   check_package.sh BUILD_DIR WORK_DIR DATA_FROM_PROGRAM
set -euo pipefail
build=$1 work=$2 data_from_program=$3
for tool in cpack dpkg-deb dpkg-shlibdeps file strings; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/kalidon_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work"; echo "FAIL: no single package"; exit 1; }
deb=${debs[0]}
fail=0

info=$(dpkg-deb --info "$deb")
echo "$info"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
# Computed from the binary: the libraries it links, with versions.
for lib in libfluidsynth3 librtmidi6 libqt6widgets6 libasound2 libc6 qt6-qpa-plugins; do
    grep -q "\b$lib\b" <<<"$depends" || { echo "FAIL: Depends lacks $lib"; fail=1; }
done
grep -q 'libqt6widgets6 (>=' <<<"$depends" || { echo "FAIL: Depends has no versions"; fail=1; }
grep -q 'timgm6mb-soundfont | fluid-soundfont-gm' <<<"$recommends" \
    || { echo "FAIL: no General MIDI SoundFont recommended"; fail=1; }

root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/kalidon
version=$("$program" --version) || { echo "FAIL: the unpacked kalidon does not run"; exit 1; }
# One version everywhere: the program's (its splash says "גירסה 4.0") and the package's.
[[ $version == "Kalidon 4.0" ]] || { echo "FAIL: kalidon --version printed '$version'"; fail=1; }
grep -qx ' Version: 4.0' <<<"$info" || { echo "FAIL: the package's version is not 4.0"; fail=1; }
# The program looks for its data at this path from its own folder (a UTF-16 literal).
strings -el "$program" | grep -qxF "$data_from_program" \
    || { echo "FAIL: the program does not look in $data_from_program"; fail=1; }
data=$root/usr/bin/$data_from_program
for f in dvash.tav anixw.gif "!קרא-אותי.txt" effect; do
    [ -e "$data/$f" ] || { echo "FAIL: $f is not in the package's data beside the program"; fail=1; }
done
for f in usr/share/applications/il.co.kalidon.Kalidon.desktop \
    usr/share/metainfo/il.co.kalidon.Kalidon.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/kalidon.svg usr/share/man/man1/kalidon.1.gz; do
    [ -e "$root/$f" ] || { echo "FAIL: $f is not in the package"; fail=1; }
done
exit $fail
