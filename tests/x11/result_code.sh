#!/usr/bin/env bash
# The line a run hands on: set 7 answered with the mouse as a class would
# (right answers, slips, a wrong answer later put right, an answer typed and
# never graded, none), and the tenth Next ends the program having printed
# one line, the code the core gives for those answers (result_code); the
# tally of that line (--tally -) shows each question's first answer, its
# mark and its slip.
# Usage: result_code.sh PROGRAM WINDOW_SET RESULT_CODE
. "$(dirname "$0")/x11lib.sh"
window_set=${2:?usage: $0 PROGRAM WINDOW_SET RESULT_CODE}
result_code=${3:?usage: $0 PROGRAM WINDOW_SET RESULT_CODE}

# The set's problems as the window poses them: "weight density layers".
QT_QPA_PLATFORM=offscreen "$window_set" 7 >"$WORK/problems.txt" || fail "window_set 7"
mapfile -t problems < <(tail -n +2 "$WORK/problems.txt")
weight() { read -r w _ <<<"${problems[$1 - 1]}"; echo "$w"; }
density() { read -r _ d _ <<<"${problems[$1 - 1]}"; echo "$d"; }

# Question by question: the first answer graded ("-" for none), as
# result_code takes it, and the mark the tally shows.
cubes_1=$(($(weight 1) / $(density 1)))
tenth_5=$(awk "BEGIN { print $(density 5) / 10 }")
ten_times_7=$(($(density 7) * 10))
first=("$cubes_1" - 0 ok "$tenth_5" ok "$ten_times_7" ok - ok)
marks="×－×○×○×○－○"

start_program --set 7
for q in $(seq 1 10); do
    # (After 次 the new problem shows within moments.)
    for _ in $(seq 1 50); do
        [ "$(box_text 456 161)" = "$(weight "$q")" ] && break
        sleep 0.1
    done
    answer=${first[q - 1]}
    case $q in
    2) enter 1 ;; # typed, never graded
    3) enter 0 && press_input && enter "$(density 3)" && press_input ;;
    9) ;;
    *) enter "$([ "$answer" = ok ] && density "$q" || echo "$answer")" && press_input ;;
    esac
    press_next
done
expect_exit 0
printed=$(expect_code_only)
expected=$("$result_code" 7 "${first[@]}") || fail "result_code"
[ "$printed" = "$expected" ] || fail "printed $printed, the core gives $expected"

# The tally reads it back: the marks, and the slips named.
tally=$(printf '%s\n' "$printed" | "$PROGRAM" --tally -) || fail "--tally"
for line in "（名前なし）　4/10　$marks" \
    "    $cubes_1　1人　立方体の数を答えた" \
    "    $tenth_5　1人　小数点が1けた左(10分の1)" \
    "    $ten_times_7　1人　小数点が1けた右(10倍)" \
    "    0　1人　その他"; do
    grep -qF -e "$line" <<<"$tally" || fail "the tally has no line '$line':
$tally"
done
echo "ok"
