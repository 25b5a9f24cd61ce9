#!/usr/bin/env bash
# The options every Qt program takes, given to the real program: each line
# opens the window (whose close request then ends it with status 0, having
# printed nothing), the program's own options among them still read. The
# first is the line a session manager restarts a program with.
# $2 is the helper that sends the close request.
. "$(dirname "$0")/x11lib.sh"
WM_DELETE=${2:?usage: $0 path/to/density-drill path/to/wm_delete}

# Each row: what the window shows (the WM_CLASS instance, or the title's set
# number), then the command line.
rows=(
    "class density-drill|-session 10d7b3f1a0_1700000000"
    "class restored-drill|-session 10d7b3f1a0_1700000000 -name restored-drill"
    "set 7|-style fusion -reverse --set 7 -qwindowgeometry 792x573+40+30 -platform xcb"
    "set 7|--set ７ --platformtheme none -qwindowicon none"
)
for row in "${rows[@]}"; do
    shows=${row%%|*}
    read -r -a line <<<"${row#*|}"
    start_program "${line[@]}"
    case $shows in
    class\ *)
        class=$(xprop -id "$WIN" WM_CLASS)
        [[ "$class" == *"= \"${shows#class }\", "* ]] || fail "${line[*]}: $class"
        ;;
    set\ *)
        title=$(LC_ALL=C.UTF-8 xprop -id "$WIN" _NET_WM_NAME)
        [[ "$title" == *"（セット${shows#set }）\"" ]] || fail "${line[*]}: $title"
        ;;
    esac
    "$WM_DELETE" "$WIN" || fail "${line[*]}: close request not sent"
    expect_exit 0
    expect_quiet
    stop_xvfb
done
echo "ok"
