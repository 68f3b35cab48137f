#!/usr/bin/env bash
# vtlkeys on the Linux console's and rxvt's key forms, typed as those
# terminals send them: the shifted function keys (the editor's level keys
# among them) give their PC codes, and ESCDELAY lets an arrow key that
# arrives in two pieces stay an arrow key.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
source "$(dirname "$0")/tmux_support.bash"

# Bytes as the terminal sends them: type_bytes '\e[31~'
type_bytes() { tm send-keys -t vtl -H $(printf "$1" | od -An -tx1); }

expect_bytes() {  # expect_bytes <bytes> <key line>
    type_bytes "$1"
    poll_for_tail "$2" || fail "$TERM_UNDER_TEST: $1 gave $(key_lines | tail -n 1), not $2"
}

for TERM_UNDER_TEST in linux rxvt; do
    if ! infocmp "$TERM_UNDER_TEST" >/dev/null 2>&1; then
        echo "no terminfo entry for $TERM_UNDER_TEST: skipped"
        continue
    fi
    start_pane tmux-256color
    run_in_pane "TERM=$TERM_UNDER_TEST $BIN/vtlkeys; echo EN\"\"D"
    poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
    expect_bytes '\e[[A' "0 59"
    expect_bytes '\e[25~' "0 86"
    expect_bytes '\e[31~' "0 90"
    expect_bytes '\e[32~' "0 91"
    expect_bytes '\e[33~' "0 92"
    expect_bytes '\e[34~' "0 93"
    expect_bytes '\e[23~' "0 133"
    if [ "$TERM_UNDER_TEST" = rxvt ]; then
        expect_bytes '\e[23$' "0 135"
        expect_bytes '\e[24$' "0 136"
        expect_bytes '\e[18^' "0 100"
        expect_bytes '\e[31^' "0 100"
    fi
    tm send-keys -t vtl Escape Escape
    poll_for "END" || fail "Esc Esc did not end vtlkeys ($TERM_UNDER_TEST)"
    stop_pane
done

# A slow line: Esc, a pause, then the rest of the arrow key. With ESCDELAY
# long enough the pieces make one key.
start_pane tmux-256color
run_in_pane "ESCDELAY=3000 $BIN/vtlkeys; echo EN\"\"D"
poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
type_bytes '\e'
sleep 0.3
type_bytes '[A'
poll_for_tail "0 72" || fail "a split arrow key was not read as Up with ESCDELAY=3000"
tm send-keys -t vtl Escape Escape
poll_for "END" || fail "Esc Esc did not end vtlkeys"
stop_pane
echo "vtlkeys on other terminals: all passed"
