#!/usr/bin/env bash
# vtlkeys ended from outside (SIGTERM, SIGHUP, a crash signal) puts the
# terminal back as it found it: same modes, cursor shown, its screen still
# readable.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
source "$(dirname "$0")/tmux_support.bash"

for sig in TERM HUP SEGV; do
    start_pane tmux-256color
    run_in_pane "ulimit -c 0; stty -g > $WORK/before; sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtlkeys'; echo sta\"\"tus=\$?; stty -g > $WORK/after; echo EN\"\"D"
    poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
    tm send-keys -t vtl F1
    poll_for_tail "0 59" || fail "vtlkeys took no key"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 0 ] || fail "cursor shows while vtlkeys runs"

    kill -"$sig" "$(cat "$WORK/pid")"
    poll_for "END" || fail "vtlkeys did not end on SIG$sig"
    want=$((128 + $(kill -l "$sig")))
    tm capture-pane -p -t vtl | grep -q "^status=$want" || fail "SIG$sig: exit status not $want"
    cmp -s "$WORK/before" "$WORK/after" || fail "SIG$sig: terminal modes not restored"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "SIG$sig: cursor left hidden"
    tm capture-pane -p -t vtl | grep -q "VTLKEYS - press keys" || fail "SIG$sig: screen gone"
    stop_pane
done
echo "vtlkeys signals: all passed"
