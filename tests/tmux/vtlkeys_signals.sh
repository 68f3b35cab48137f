#!/usr/bin/env bash
# vtlkeys ended from outside (SIGTERM, SIGHUP, SIGINT, a crash signal) puts
# the terminal back as it found it: same modes, cursor shown, the shell's own
# screen back, and no video memory left in TMPDIR. A stop (SIGTSTP) gives the terminal back to the shell until fg.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
source "$(dirname "$0")/tmux_support.bash"

for sig in TERM HUP INT SEGV; do
    start_pane tmux-256color
    mkdir -p "$WORK/tmp"
    # In a script: an interactive shell would drop the rest of the line
    # after a program that SIGINT ended.
    cat > "$WORK/run.sh" <<SCRIPT
ulimit -c 0
stty -g > $WORK/before
TMPDIR=$WORK/tmp sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtlkeys'
echo sta""tus=\$?
stty -g > $WORK/after
echo EN""D
SCRIPT
    run_in_pane "sh $WORK/run.sh"
    poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
    tm send-keys -t vtl F1
    poll_for_tail "0 59" || fail "vtlkeys took no key"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 0 ] || fail "cursor shows while vtlkeys runs"

    kill -"$sig" "$(cat "$WORK/pid")"
    poll_for "END" || fail "vtlkeys did not end on SIG$sig"
    want=$((128 + $(kill -l "$sig")))
    tm capture-pane -p -t vtl | grep -q "status=$want" || fail "SIG$sig: exit status not $want"
    cmp -s "$WORK/before" "$WORK/after" || fail "SIG$sig: terminal modes not restored"
    [ "$(tm display -p -t vtl '#{cursor_flag}')" = 1 ] || fail "SIG$sig: cursor left hidden"
    tm capture-pane -p -t vtl | grep -q "VTLKEYS - press keys" && fail "SIG$sig: the frame stayed"
    tm capture-pane -p -t vtl | grep -qF "sh $WORK/run.sh" || fail "SIG$sig: the shell's screen is gone"
    [ -z "$(ls "$WORK/tmp")" ] || fail "SIG$sig: video memory left behind: $(ls "$WORK/tmp")"
    stop_pane
done
# Stopped from outside, vtlkeys stops at once and the shell has the terminal
# in its own modes; fg brings the screen back with keys working.
start_pane tmux-256color
run_in_pane "stty -g > $WORK/before"
run_in_pane "sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtlkeys'"
poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
pid=$(cat "$WORK/pid")
kill -TSTP "$pid"
poll_until 100 eval '[[ "$(ps -o stat= -p "$pid")" == T* ]]' || fail "SIGTSTP did not stop vtlkeys"
run_in_pane "stty -g > $WORK/stopped; fg"
poll_until 100 test -s "$WORK/stopped" || fail "the shell did not get the terminal"
tm send-keys -t vtl F5
poll_for_tail "0 63" || fail "no keys after fg"
cmp -s "$WORK/before" "$WORK/stopped" || fail "SIGTSTP: terminal modes not given back"
tm send-keys -t vtl Escape Escape
poll_until 100 eval '! kill -0 "$pid" 2>/dev/null' || fail "Esc Esc did not end vtlkeys after fg"
run_in_pane "stty -g > $WORK/after; echo EN\"\"D"
poll_for "END" || fail "vtlkeys did not end after fg"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal modes not restored after fg"
stop_pane

# A stop that cannot be caught (SIGSTOP): the shell takes the terminal in its
# own modes; when fg continues vtlkeys it takes the terminal again, one key
# at a time without echo.
start_pane tmux-256color
run_in_pane "sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtlkeys'"
poll_for "VTLKEYS - press keys, Esc twice to end" || fail "no vtlkeys screen"
pid=$(cat "$WORK/pid")
tty=$(tm display -p -t vtl '#{pane_tty}')
kill -STOP "$pid"
poll_until 100 eval '[[ "$(ps -o stat= -p "$pid")" == T* ]]'
run_in_pane "stty -g > $WORK/stopped; fg"
poll_until 100 test -s "$WORK/stopped"
poll_until 100 eval 'stty -F "$tty" -a | grep -q -- "-icanon"' ||
    fail "SIGCONT: the terminal was not taken again"
tm send-keys -t vtl F6
poll_for_tail "0 64" || fail "SIGCONT: no keys after continuing"
tm send-keys -t vtl Escape Escape
stop_pane
echo "vtlkeys signals: all passed"
