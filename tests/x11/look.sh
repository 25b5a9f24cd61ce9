#!/usr/bin/env bash
# The real program's look on a bare X server, pixel for pixel: the window as
# it opens, with the input focus, against the reference picture for this
# Debian release, tests/x11/window_reference.RELEASE.png.
# The figure and the weight box change with the clock and are painted black
# in both pictures before they are compared.
#
# A reference holds for one release's toolkit, font renderer and IPA Gothic
# fonts (fonts-ipafont-gothic), with the toolkit's own style: the glyphs'
# smoothing differs in a few hundred pixels from one release to the next.
# Where a family the window prefers to the IPA ones is installed, or the
# release has no reference yet, the test is skipped. To make or refresh the
# reference after a change to the look that is meant:
#   DRILL_UPDATE_REFERENCE=1 ctest --test-dir build -R x11.look
# then look at the new picture before committing it.
. "$(dirname "$0")/x11lib.sh"
RELEASE=$(. /etc/os-release && echo "${VERSION_CODENAME:-$ID}")
REFERENCE=$(cd "$(dirname "$0")" && pwd)/window_reference.$RELEASE.png

# Families the window takes before the IPA ones (FormLayout's lists).
if fc-list : family | grep -qiE 'MS P?Gothic|ＭＳ Ｐ?ゴシック|Hiragino Kaku Gothic|Noto Sans (Mono )?CJK JP'; then
    echo "skipped: a font family ahead of the IPA Gothic fonts is installed"
    exit 77
fi
fc-list : family | grep -qF IPAPGothic || fail "the IPA Gothic fonts are not installed"
if [ ! -f "$REFERENCE" ] && [ -z "${DRILL_UPDATE_REFERENCE:-}" ]; then
    echo "skipped: no reference picture for $RELEASE ($REFERENCE)"
    exit 77
fi
# The toolkit's own style and colours, whatever desktop the tests run from.
unset QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_SCALE_FACTOR

# Paints the clock-dependent regions black: the figures (a little wider than
# x 55..365, y 180..340) and the weight box Text3.
masked() {
    convert "$1" -fill black -draw "rectangle 50,175 370,345" \
        -draw "rectangle 416,146 496,176" "$2"
}

start_program
xdotool windowfocus --sync "$WIN"

if [ -n "${DRILL_UPDATE_REFERENCE:-}" ]; then
    sleep 1
    shot "$WORK/now.png"
    masked "$WORK/now.png" "$REFERENCE"
    echo "wrote $REFERENCE"
    exit 0
fi

matches_reference() {
    shot "$WORK/now.png"
    masked "$WORK/now.png" "$WORK/masked.png"
    [ "$(changed_pixels "$REFERENCE" "$WORK/masked.png")" = 0 ]
}
# Up to 10 s for the focus frame to be painted on a busy machine.
for _ in $(seq 1 50); do
    matches_reference && break
    sleep 0.2
done
if ! matches_reference; then
    n=$(changed_pixels "$REFERENCE" "$WORK/masked.png")
    box=$(convert "$REFERENCE" "$WORK/masked.png" -compose difference -composite \
        -threshold 0 -format %@ info:)
    fail "$n pixels differ from the reference, within $box"
fi

expect_quiet
echo "ok"
