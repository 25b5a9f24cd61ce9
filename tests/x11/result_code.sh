#!/usr/bin/env bash
# The line a run hands on: the run of tests/tally/set7_run.txt (right
# answers, slips, a wrong answer later put right, an answer typed and never
# graded, none), played key by key with the mouse as the page's test plays
# it; the tenth Next ends the program having printed one line, the file's
# code, which the core also gives for those first answers (result_code).
# The tally of that line (--tally -) shows each question's first answer,
# its mark and its slip.
# Usage: result_code.sh PROGRAM RESULT_CODE RUN
. "$(dirname "$0")/x11lib.sh"
result_code=${2:?usage: $0 PROGRAM RESULT_CODE RUN}
run=${3:?usage: $0 PROGRAM RESULT_CODE RUN}

# The run: its set, its code, and a question a line, the weight shown and
# the keys pressed (the file says how it is written).
set_number='' code='' weights=() keys=()
while read -r word rest; do
    case $word in
    set) set_number=$rest ;;
    code) code=$rest ;;
    [0-9]*) weights+=("$word") && keys+=("$rest") ;;
    esac
done < <(sed 's/#.*//' "$run")
if [ -z "$set_number" ] || [ -z "$code" ] || [ "${#weights[@]}" -ne 10 ]; then
    fail "$run is not a run of ten"
fi

# Question by question, the first answer graded ("-" for none), as
# result_code takes it: the entry as it stood at the first 入力.
first=()
for q in $(seq 0 9); do
    entry='' answer=-
    for key in ${keys[q]}; do
        case $key in
        C) entry='' ;;
        入力) [ "$answer" = - ] && answer=$entry ;;
        *) entry+=$key ;;
        esac
    done
    first+=("$answer")
done
made=$("$result_code" "$set_number" "${first[@]}") || fail "result_code"
[ "$made" = "$code" ] || fail "the core gives $made for the run, not $code"

start_program --set "$set_number"
for q in $(seq 0 9); do
    # (After 次 the new problem shows within moments.)
    for _ in $(seq 1 50); do
        [ "$(box_text 456 161)" = "${weights[q]}" ] && break
        sleep 0.1
    done
    for key in ${keys[q]}; do
        case $key in
        [0-9]) press_key "$key" ;;
        .) press_key 11 ;;
        C) press_key 10 ;;
        入力) press_input ;;
        *) fail "$run: no key '$key'" ;;
        esac
    done
    press_next
done
expect_exit 0
printed=$(expect_code_only)
[ "$printed" = "$code" ] || fail "printed $printed, the run's code is $code"

# The tally reads it back: the marks, and the slips named.
tally=$(printf '%s\n' "$printed" | "$PROGRAM" --tally -) || fail "--tally"
for line in "（名前なし）　4/10　×－×○×○×○－○" \
    "    48　1人　立方体の数を答えた" \
    "    2.4　1人　小数点が1けた左(10分の1)" \
    "    170　1人　小数点が1けた右(10倍)" \
    "    0　1人　その他"; do
    grep -qF -e "$line" <<<"$tally" || fail "the tally has no line '$line':
$tally"
done
echo "ok"
