# Helpers for tests that drive the real program on a bare X server (Xvfb,
# no window manager) with the mouse and keyboard, as a pupil would.
# Sourced by the test scripts; $1 of the script is the program to run.

set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../scripts/lib.sh"
. "$here/../../scripts/x11.sh"

PROGRAM=${1:?usage: $0 path/to/density-drill}
WORK=$(mktemp -d /tmp/x11test-XXXXXX)
APP_PID=
WIN=

x11_cleanup() {
    if [ -n "$APP_PID" ]; then
        kill "$APP_PID" 2>/dev/null || true
        wait "$APP_PID" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$WORK"
}
trap x11_cleanup EXIT

# Ends the test with the reason, and whatever the program printed (a
# sanitizer's report included) to show why.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/out.log" ]; then
        echo "--- the program's output:" >&2
        cat "$WORK/out.log" >&2
    fi
    exit 1
}

# Starts Xvfb and the program with the arguments given, if any; sets APP_PID
# and WIN (the window id).
start_program() {
    ensure_runtime_dir
    start_xvfb
    "$PROGRAM" "$@" >"$WORK/out.log" 2>&1 &
    APP_PID=$!
    if ! WIN=$(wait_for_window "$APP_PID"); then
        kill -0 "$APP_PID" 2>/dev/null || echo "The program had ended." >&2
        xwininfo -root -tree >&2 || true
        fail "the window did not appear on $DISPLAY"
    fi
    # The first paint: wait until the key cube is on screen.
    save_first_picture "$WIN" "$WORK/start.png" || fail "the key cube was never painted"
}

# Waits for the program to exit and checks its status.
expect_exit() {
    local want=$1 i
    for i in $(seq 1 150); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program is still running"
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -eq "$want" ] || fail "exit status $status, expected $want"
}

# Fails if the program wrote anything but blank lines to its output.
expect_quiet() {
    if grep -q -v -e '^$' "$WORK/out.log"; then
        fail "the program printed something"
    fi
}

# Fails unless the program wrote one line, a result code (32 letters and
# digits of the code's alphabet), and nothing else: what a run the tenth
# Next ended prints. Prints the code.
expect_code_only() {
    local lines
    mapfile -t lines < <(grep -v -e '^$' "$WORK/out.log")
    [ "${#lines[@]}" -eq 1 ] && [[ "${lines[0]}" =~ ^D[0-9ACDEFHJKMNPRTUWXY]{31}$ ]] ||
        fail "the program did not print its result code alone"
    printf '%s' "${lines[0]}"
}

# Saves a screenshot of the window to the given file.
shot() { import -window "$WIN" "$1"; }


# Number of pixels that differ between two screenshots, optionally within a
# region given as WxH+X+Y.
changed_pixels() {
    local a=$1 b=$2 crop=${3:-}
    if [ -n "$crop" ]; then
        convert "$a" -crop "$crop" +repage "$WORK/a.png"
        convert "$b" -crop "$crop" +repage "$WORK/b.png"
        a=$WORK/a.png b=$WORK/b.png
    fi
    compare -metric AE "$a" "$b" null: 2>&1 || true
}

# True when a fresh screenshot matches a reference within a region (the
# whole window when the region is empty).
same_as() {
    shot "$WORK/now.png"
    [ "$(changed_pixels "$1" "$WORK/now.png" "$2")" = 0 ]
}

# Retries a check (a command) for up to 10 s, as the program may still be
# handling the last click on a busy machine; fails with the message if it
# never holds.
wait_for() {
    local message=$1 i
    shift
    for i in $(seq 1 50); do
        "$@" && return 0
        sleep 0.2
    done
    fail "$message"
}

# True when a fresh screenshot has more (or, with "none", no) yellow pixels
# in the region than the given number.
yellow_in() {
    local region=$1 more_than=$2 n
    shot "$WORK/now.png"
    n=$(yellow_pixels "$WORK/now.png" "$region")
    if [ "$more_than" = none ]; then [ "$n" = 0 ]; else [ "$n" -gt "$more_than" ]; fi
}

# Clicks the window at client coordinates x y.
click_at() {
    xdotool mousemove --window "$WIN" "$1" "$2" click 1
    sleep 0.05
}

# The pupil's buttons: keypad key 0..11 (the digits, then clear and the
# point) by its centre, 入力, 次 and 終了.
key_x=(584 584 632 680 584 632 680 584 632 680 680 632)
key_y=(488 456 456 456 424 424 424 392 392 392 488 488)
press_key() { click_at "${key_x[$1]}" "${key_y[$1]}"; }
press_input() { click_at 632 520; }
press_next() { click_at 740 520; }
press_quit() { click_at 740 28; }
# Clears the entry and types a number on the keypad ("12.5").
enter() {
    local i c
    press_key 10
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        if [ "$c" = . ]; then press_key 11; else press_key "$c"; fi
    done
}

# Window geometry as "X Y W H" (client area).
window_geometry() {
    xwininfo -id "$WIN" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# The text of an editable box, as a pupil would copy it: click, select all,
# copy, and read the clipboard.
box_text() {
    local marker="(not copied yet)" text i
    printf '%s' "$marker" | xclip -i -selection clipboard
    click_at "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    for i in $(seq 1 100); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ "$text" != "$marker" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}
