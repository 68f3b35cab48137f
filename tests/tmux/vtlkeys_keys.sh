#!/usr/bin/env bash
# vtlkeys under tmux, as a person at the terminal would use it: every key of
# the key table gives its PC codes, the screen shows the frame's glyphs in its
# colours, and Esc Esc leaves the terminal as it was found. Run once for each
# terminal type tmux may announce.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
source "$(dirname "$0")/tmux_support.bash"

expect_keys() {  # expect_keys "<expected line>..." -- <send-keys arguments>
    local expected=()
    while [ "$1" != "--" ]; do expected+=("$1"); shift; done
    shift
    "$@"
    local want
    want=$(printf '%s\n' "${expected[@]}")
    if ! poll_for_tail "$want"; then
        fail "keys $* gave:
$(key_lines | tail -n ${#expected[@]})
expected:
$want"
    fi
}

send() { tm send-keys -t vtl "$@"; }
typed_keys() {
    send a
    send -l "é"
    send Enter Tab BSpace
}

check_terminal() {  # check_terminal <TERM>
    local term=$1
    start_pane "$term"
    run_in_pane "stty -g > $WORK/before; $BIN/vtlkeys; echo sta\"\"tus=\$?; stty -g > $WORK/after; echo EN\"\"D"
    poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen ($term)"

    # The screen: double-line frame, title in red, frame in dark grey.
    local shown coloured names
    shown=$(tm capture-pane -p -t vtl)
    sed -n 1p <<<"$shown" | grep -q '^╔══*╗$' || fail "no frame corner ($term)"
    grep -q '╚═*╝' <<<"$shown" || fail "no bottom of the frame ($term)"
    grep -q '^║.*║$' <<<"$shown" || fail "no frame sides ($term)"
    coloured=$(tm capture-pane -e -p -t vtl)
    # Dark grey is bright black: SGR 90 where 16 colours are declared, bold
    # black on a terminal of 8 (screen).
    if [ "$(tput -T "$term" colors)" -ge 16 ]; then
        grep -q $'\e\\[90m.*╔' <<<"$coloured" || fail "frame is not dark grey ($term)"
    else
        grep -q $'\e\\[1m\e\\[30m.*╔' <<<"$coloured" || fail "frame is not bold black ($term)"
        grep -q $'\e\\[9[0-7]m' <<<"$coloured" && fail "bright colours sent to $term"
    fi
    grep -q $'\e\\[31m[^\e]*VTLKEYS' <<<"$coloured" || fail "title is not red ($term)"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 0 ] || fail "cursor shows while vtlkeys runs"
    [ "$(tm display -p -t vtl '#{alternate_on}')" = 1 ] || fail "vtlkeys runs on the shell's own screen"

    expect_keys "0 59" "0 90" "0 104" "0 94" "0 33" "0 15" "0 71" -- \
        send F1 S-F7 M-F1 C-F1 M-f BTab Home
    # Beside its codes, each key's name.
    names=$(key_names | tail -n 7)
    [ "$names" = "$(printf '%s\n' F1 Shift+F7 Alt+F1 Ctrl+F1 Alt+F Shift+Tab Home)" ] ||
        fail "the key names were: $names ($term)"
    expect_keys "0 68" "0 93" "0 103" "0 113" -- send F10 S-F10 C-F10 M-F10
    expect_keys "0 30" "0 46" "0 32" "0 18" "0 35" "0 23" "0 25" -- \
        send M-a M-c M-d M-e M-h M-i M-p
    expect_keys "0 82" "0 83" "0 79" "0 73" "0 81" -- send IC DC End PPage NPage
    expect_keys "0 72" "0 80" "0 75" "0 77" -- send Up Down Left Right
    expect_keys "97" "130" "13" "9" "8" -- typed_keys
    names=$(key_names | tail -n 5)
    [ "$names" = "$(printf '%s\n' a é Enter Tab Backspace)" ] ||
        fail "the typed keys' names were: $names ($term)"
    # Scrolled inside the frame: the frame stays whole.
    shown=$(tm capture-pane -p -t vtl)
    sed -n 3p <<<"$shown" | grep -q '^╠══*╣$' || fail "frame scrolled away ($term)"
    sed -n 24p <<<"$shown" | grep -q '^║.*║$' || fail "frame side lost on scrolling"

    # A lone Esc is Esc; the second one in a row ends the program.
    send Escape
    poll_for_tail "27" || fail "lone Esc gave no 27 ($term)"
    send Escape
    poll_for "END" || fail "Esc Esc did not end vtlkeys ($term)"
    tm capture-pane -p -t vtl | grep -q "^status=0" || fail "vtlkeys did not end with 0"
    cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes not restored ($term)"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "cursor hidden after the end"
    [ "$(tm display -p -t vtl '#{alternate_on}')" = 0 ] || fail "alternate screen in use"
    # The user's own screen is back, with nothing of vtlkeys' frame on it.
    tm capture-pane -p -t vtl | grep -q "VTLKEYS - press keys\|║" &&
        fail "vtlkeys' frame stayed on the shell's screen ($term)"
    tm capture-pane -p -t vtl | grep -q "stty -g >" ||
        fail "the shell's screen did not come back ($term)"
    stop_pane
}

for term in screen tmux-256color; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "no terminfo entry for $term: skipped"
        continue
    fi
    check_terminal "$term"
done
echo "vtlkeys keys: all passed"
