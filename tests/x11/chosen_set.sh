#!/usr/bin/env bash
# The real program started with a set chosen (--set 7) on a bare X server:
# its title names the set, and it poses that set's ten problems in order,
# each weight as the pupil copies it from its box and each figure as the
# drawing rule draws it, against what the window poses for set 7 when driven
# through offscreen (window_set); the tenth Next ends it, and it prints its
# result code.
# Usage: chosen_set.sh PROGRAM WINDOW_SET
. "$(dirname "$0")/x11lib.sh"
window_set=${2:?usage: $0 PROGRAM WINDOW_SET}
set_number=7

# What the window poses for the set: its title, then "weight density layers"
# a problem.
QT_QPA_PLATFORM=offscreen "$window_set" "$set_number" >"$WORK/expected.txt" ||
    fail "window_set $set_number"
mapfile -t expected <"$WORK/expected.txt"
[ "${expected[0]}" = "密度の練習問題（セット7）" ] || fail "window_set's title: ${expected[0]}"

start_program --set "$set_number"
for property in _NET_WM_NAME WM_NAME; do
    title=$(LC_ALL=C.UTF-8 xprop -id "$WIN" "$property")
    [[ "$title" == *' = "密度の練習問題（セット7）"' ]] || fail "title: $title"
done

# The footprint whose layer holds this many cubes (figure_rule.FOOTPRINTS).
footprint_of() {
    local per_layer=$1 f
    local -a per=(0 4 6 8 9 12 16 20)
    for f in 1 2 3 4 5 6 7; do
        [ "${per[f]}" -eq "$per_layer" ] && { echo "$f"; return; }
    done
    fail "no footprint of $per_layer cubes a layer"
}

for q in $(seq 1 10); do
    read -r weight density layers <<<"${expected[q]}"
    # (After 次 the new problem shows within moments.)
    for _ in $(seq 1 50); do
        shown=$(box_text 456 161) # the weight box
        [ "$shown" = "$weight" ] && break
        sleep 0.1
    done
    [ "$shown" = "$weight" ] || fail "question $q: weight '$shown', expected $weight"
    shot "$WORK/q$q.png"
    figure=$(/usr/bin/python3 "$here/check_figure.py" "$WORK/q$q.png" 1 | tail -n 1) ||
        fail "question $q: $figure"
    want="$(footprint_of $((weight / density / layers))) $layers"
    [ "$figure" = "$want" ] || fail "question $q: footprint and layers $figure, expected $want"
    click_at 740 520 # 次
done
expect_exit 0
expect_code_only >/dev/null
echo "ok"
