#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks its dependencies and
# file list, unpacks it into a throwaway root (as dpkg would, without
# installing anything), has the unpacked program write a worksheet with no
# display, and starts it on a bare X server: its window must show, and 終了
# must close it.
build=${1:?usage: $0 BUILD_DIR}
# The unpacked program is not known yet; PROGRAM is set once it is.
. "$(dirname "$0")/../x11/x11lib.sh" "(unpacked below)"

cpack --config "$build/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
debs=("$WORK"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
deb=${debs[0]}

# Each library by its family: a release may rename a library's package
# (libqt6core6 became libqt6core6t64 with the 64-bit time_t change).
depends=$(dpkg-deb -f "$deb" Depends)
for want in 'libqt6core6*' 'libqt6gui6*' 'libqt6widgets6*' fonts-ipafont-gothic; do
    found=
    IFS=, read -ra entries <<<"$depends"
    for entry in "${entries[@]}"; do
        read -r name _ <<<"$entry"
        # shellcheck disable=SC2053 # $want is a pattern
        [[ $name == $want ]] && found=1
    done
    [ -n "$found" ] || fail "Depends lacks $want: $depends"
done

app_id=io.github.densitydrill.DensityDrill
expected="./usr/bin/density-drill
./usr/share/applications/$app_id.desktop
./usr/share/doc/density-drill/changelog.gz
./usr/share/doc/density-drill/copyright
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/man/ja/man1/density-drill.1.gz
./usr/share/man/man1/density-drill.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
[ "$files" = "$expected" ] || fail "files in the package:
$files"

dpkg-deb -x "$deb" "$WORK/root"
# The manual page as man finds it in the unpacked tree: the English one by
# default, the Japanese one for Japanese (as for LANG=ja_JP.UTF-8). (man
# looks in the language's folders of a MANPATH, not of a -M path.)
for lang in en ja; do
    page=$(MANPATH=$WORK/root/usr/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$lang" -E UTF-8 density-drill 2>&1) ||
        fail "man -L $lang density-drill: $page"
    case $lang in
    en) want="density-drill - density drill for school science" ;;
    ja) want="density-drill - 理科の密度の練習問題" ;;
    esac
    grep -qF -- "$want" <<<"$page" || fail "man -L $lang shows no '$want':
$page"
done
PROGRAM=$WORK/root/usr/bin/density-drill
# A run path left over from the build tree would load the build's libraries
# here and nothing on the pupil's machine.
if readelf -d "$PROGRAM" | grep -E 'R(UN)?PATH'; then fail "the program keeps a run path"; fi

# The unpacked program writes a worksheet with no display, its font embedded.
env -u DISPLAY "$PROGRAM" --worksheet 0 -o "$WORK/worksheet.pdf" >>"$WORK/out.log" 2>&1 ||
    fail "--worksheet 0"
pdffonts "$WORK/worksheet.pdf" | grep -E '^IPAGothic .* yes +(yes|no) +yes ' >/dev/null ||
    fail "the worksheet's font: $(pdffonts "$WORK/worksheet.pdf")"

start_program
click_at 740 28 # 終了
expect_exit 0
expect_quiet
echo "ok"
