#!/usr/bin/env bash
# The real program on a bare X server at the scale factors of real desktops
# (125 %, 150 %, 175 %, 200 %): the window is the layout's size in device
# pixels, and its key and figure are exactly the drawing rule's pixels at
# that ratio, before and after 次 (Next) clears them and draws the next.
. "$(dirname "$0")/x11lib.sh"
XVFB_SCREEN=2048x1536x24
ensure_runtime_dir
start_xvfb
checker="$here/check_figure.py"

# Polls until the window shows a figure of the rule, as the first paint may
# come a moment after the window is mapped; prints footprint and layers.
figure_on_screen() {
    local factor=$1 shot=$2 i
    for i in $(seq 1 50); do
        if import -window "$WIN" "$shot" 2>/dev/null && /usr/bin/python3 "$checker" "$shot" "$factor"; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# A layout coordinate in device pixels at the factor $1.
scaled() { awk -v f="$1" -v v="$2" 'BEGIN { print int(v * f) }'; }

for factor in 1.25 1.5 1.75 2; do
    QT_SCALE_FACTOR=$factor "$PROGRAM" >"$WORK/out.log" 2>&1 &
    APP_PID=$!
    WIN=$(wait_for_window "$APP_PID") || fail "at $factor: the window did not appear"
    read -r width height <<<"$(xwininfo -id "$WIN" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
    want=$(awk -v f="$factor" 'BEGIN { printf "%d %d", int(792 * f + 0.5), int(573 * f + 0.5) }')
    [ "$width $height" = "$want" ] || fail "at $factor: the window is $width x $height, not $want"
    first=$(figure_on_screen "$factor" "$WORK/first-$factor.png" | tail -n 1) ||
        fail "at $factor: $first"
    # 入力 with nothing entered shows the answer in yellow (Label8); 次
    # hides it again and poses the next problem. Clicked at the middle of
    # each button, in device pixels.
    label8=$(awk -v f="$factor" 'BEGIN { printf "%dx%d+%d+%d", 193 * f, 33 * f, 504 * f, 264 * f }')
    click_at "$(scaled "$factor" 632)" "$(scaled "$factor" 520)"
    wait_for "the answer shown at $factor" yellow_in "$label8" 0
    click_at "$(scaled "$factor" 740)" "$(scaled "$factor" 520)"
    wait_for "the answer hidden after Next at $factor" yellow_in "$label8" none
    next=$(figure_on_screen "$factor" "$WORK/next-$factor.png" | tail -n 1) ||
        fail "at $factor after Next: $next"
    echo "factor $factor: footprint and layers $first, then $next"
    expect_quiet
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
done
echo "ok"
