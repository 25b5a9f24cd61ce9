# Shared by the scripts and tests that show the program's window on a
# private virtual display (Xvfb) and read its pixels back: starting and
# stopping the server, finding the window, screenshots and counting
# coloured pixels in them. Sourced, not run. Needs
# Xvfb, xdotool, xwininfo and ImageMagick (lib.sh's RUN_PACKAGES).

# Starts Xvfb on a free display, sets DISPLAY and XVFB_PID. The caller stops
# it with stop_xvfb (an EXIT trap is the usual place). -noreset: by default
# the server resets whenever its last client leaves, and a client that
# connects during the reset is refused ("could not connect to display").
start_xvfb() {
    local fifo
    fifo=$(mktemp -u /tmp/xvfb-display-XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fifo" \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || number=
    rm -f "$fifo"
    if [ -z "$number" ]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$number"
    # Wait until the server really answers before anyone connects to it.
    local i
    for i in $(seq 1 100); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb on $DISPLAY does not answer" >&2
    return 1
}

stop_xvfb() {
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

# Waits until the process $1 shows a window and prints the window's id. The
# window is found by its process (_NET_WM_PID), not by its title, which the
# toolkit writes in the locale's encoding to the legacy WM_NAME.
wait_for_window() {
    local pid=$1 id i
    for i in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Opens the program of build/ (or $BUILD_DIR) on a private Xvfb, saves a
# screenshot of its window with its first problem to the file $1, prints its
# path, and closes both.
save_window_screenshot() (
    local out=$1 app= id
    cleanup() {
        if [ -n "$app" ]; then
            kill "$app" 2>/dev/null || true
            wait "$app" 2>/dev/null || true
        fi
        stop_xvfb
    }
    trap cleanup EXIT
    start_xvfb
    "${BUILD_DIR:-build}/density-drill" &
    app=$!
    if ! id=$(wait_for_window "$app"); then
        echo "The window did not appear. Run ${BUILD_DIR:-build}/density-drill on a display to see why." >&2
        exit 1
    fi
    mkdir -p "$(dirname "$out")"
    save_first_picture "$id" "$out"
    echo "Screenshot of the window: $(realpath "$out")"
)

# Saves a screenshot of the window once its first picture is painted (the
# key cube is on screen); waits up to 30 s on a busy machine.
save_first_picture() {
    local id=$1 out=$2 i
    for i in $(seq 1 300); do
        if import -window "$id" "$out" 2>/dev/null; then
            [ "$(yellow_pixels "$out" 66x36+15+75)" -gt 150 ] && return 0
        fi
        sleep 0.1
    done
    echo "The window's first picture never appeared." >&2
    return 1
}

# Number of pixels of exactly the given colour (#RRGGBB) in a screenshot,
# optionally within a region given as WxH+X+Y.
colour_pixels() {
    local file=$1 colour=$2 crop=${3:-}
    local args=("$file")
    [ -n "$crop" ] && args+=(-crop "$crop" +repage)
    convert "${args[@]}" -fill black +opaque "$colour" -fill white -opaque "$colour" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Number of pure yellow pixels, the colour of every drawn line.
yellow_pixels() { colour_pixels "$1" '#FFFF00' "${2:-}"; }
