#!/usr/bin/env bash
# A terminal smaller than the page shows a notice until it is large enough;
# then the page comes back whole and keys go on working.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
source "$(dirname "$0")/tmux_support.bash"

start_pane tmux-256color
run_in_pane "$BIN/vtlkeys; echo EN\"\"D"
poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
tm send-keys -t vtl F2
poll_for_tail "0 60" || fail "no key before the resize"

tm resize-window -t vtl -x 70 -y 20
poll_for "Please make the terminal at least 80 x 24" || fail "no notice in a small terminal"

tm resize-window -t vtl -x 90 -y 28
poll_for "VTLKEYS - press keys, Esc twice to end" || fail "page not back after growing"
poll_for_tail "0 60" || fail "the key lines were not painted again"
tm capture-pane -p -t vtl | grep -q "Please make" && fail "notice left on the screen"
tm capture-pane -p -t vtl | sed -n 1p | grep -q '^╔══*╗$' || fail "frame not painted again"

tm send-keys -t vtl F3
poll_for_tail "0 61" || fail "keys stopped after the resize"
tm send-keys -t vtl Escape Escape
poll_for "END" || fail "vtlkeys did not end"
echo "vtlkeys resize: passed"
