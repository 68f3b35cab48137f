#!/usr/bin/env bash
# vtlcheck beside an editor at work on the demo drive: it names the process
# that holds the folder and finds nothing else wrong; the editor goes on
# undisturbed, still holding the folder (a second editor is refused). Once
# the editor has ended, the folder is healthy, and vtlcheck never changed a
# byte of it.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

# Every entry of the drive, hidden ones included, with its bytes and times.
state() { (cd "$DRIVE" && find . -printf '%p %y %s %T@\n' | sort && find . -type f | sort | xargs md5sum); }

copy_demo
start_pane xterm-256color
run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtledit'; echo EN\"\"D"
poll_long "CHOOSE A MENU TO EDIT" || fail "no utilities screen"
poll_long "E>  Word Processing" || fail "no menu list"
editor=$(cat "$WORK/pid")

before=$(state)
out=$(cd "$WORK" && VTL_DRIVE_C="$DRIVE" "$BIN/vtlcheck" "$DRIVE")
status=$?
[ "$status" = 1 ] || fail "vtlcheck ended with $status beside the editor"
[ "$out" = "MAINMENU.DAT: held by process $editor, started by user $(id -un): a program of the suite is at work in the folder, and what is reported may change as it works" ] ||
    fail "vtlcheck said: $out"
[ "$(state)" = "$before" ] || fail "vtlcheck changed the folder"

# The editor goes on as before and still holds the folder.
tm send-keys -t vtl B
poll_long "Flight Simulator" || fail "the editor does not go on after vtlcheck"
second=$(cd "$DRIVE" && : > PASS.IT && VTL_DRIVE_C="$DRIVE" VTL_CONSOLE=headless \
    VTL_KEYS=/dev/null VTL_VIDEO="$WORK/video2" "$BIN/vtledit" 2>&1; echo "status $?")
# Refused, it ends at once with status 1 and leaves even the marker file as
# it was.
[ "$second" = "vtledit: the menu folder is in use; see man vtledit
status 1" ] && [ -e "$DRIVE/PASS.IT" ] ||
    fail "a second editor was let in, the hold was lost: $second"
rm -f "$DRIVE/PASS.IT"
tm send-keys -t vtl Escape
poll_long "CHOOSE A MENU TO EDIT" || fail "no utilities screen again"

# The editor ends (Esc, then Esc in VTLCTRL): nothing holds the folder.
leave_through_vtlctrl
rm -f "$DRIVE/PASS.IT"
before=$(state)
out=$(cd "$WORK" && VTL_DRIVE_C="$DRIVE" "$BIN/vtlcheck" "$DRIVE")
status=$?
[ "$status" = 0 ] || fail "vtlcheck ended with $status on the demo: $out"
[ -z "$out" ] || fail "vtlcheck found something on the demo: $out"
[ "$(state)" = "$before" ] || fail "vtlcheck changed the folder"
stop_pane
echo "ok"
