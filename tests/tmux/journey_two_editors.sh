#!/usr/bin/env bash
# Two terminals on one menu folder. While an editor works on it, a second
# editor and a VTLFM run from the shell are told which process holds the
# folder and who started it, and change nothing; the VTLFM the editor itself
# starts works as always. Handed over to VTLMENU, the editor holds nothing any more, and a
# killed editor leaves nothing held either.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

# A second terminal: the pane "two".
t2() { tm capture-pane -p -t two; }
run_in_two() {
    tm send-keys -t two -l "$1"
    tm send-keys -t two Enter
}
two_shows() { t2 | grep -qF -- "$1"; }
poll_two() {
    poll_until 300 two_shows "$1" && return 0
    echo "FAIL: the second terminal does not show '$1'"
    echo "--- second terminal:"
    t2
    exit 1
}
# Every file of the drive, hidden ones included, with its content.
state() { (cd "$DRIVE" && find . -type f | sort | xargs md5sum); }

copy_demo
start_pane xterm-256color
tm new-session -d -s two -x 100 -y 30 \
    "env -u VTL_VIDEO -u VTL_CONSOLE -u VTL_KEYS -u VTL_TONES PS1='$ ' bash --norc --noprofile"
poll_two '$'

run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' sh -c 'echo \$\$ > $WORK/pid; exec $BIN/vtledit'; echo EN\"\"D"
poll_long "CHOOSE A MENU TO EDIT" || fail "no utilities screen"
tm send-keys -t vtl B
poll_long "Flight Simulator" || fail "Games not listed"
editor=$(cat "$WORK/pid")

# The second editor, started as VTLMENU starts it (with the marker file).
: > "$DRIVE/PASS.IT"
before=$(state)
run_in_two "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' $BIN/vtledit; echo EN\"\"D1"
poll_two "END1"
poll_two "are in use by process $editor, started by user $(id -un)."
poll_two "Leave that program first, then start this one again."
[ "$(state)" = "$before" ] || fail "the refused editor changed the folder"

# VTLFM run from the shell: refused too, whatever its words ask.
run_in_two "clear; VTL_DRIVE_C='$DRIVE' $BIN/vtlfm VTL4K7Q2 FM 1 1 1 Games; echo EN\"\"D2"
poll_two "END2"
poll_two "are in use by process $editor, started by user $(id -un)."
[ "$(state)" = "$before" ] || fail "the refused VTLFM changed the folder"

# The editor's own VTLFM: Alt+D, Esc removes the record and keeps a backup.
total=$(records)
tm send-keys -t vtl M-d
if ! poll_for "DEL Games"; then
    # A machine under heavy load once lost the key: it is sent again only
    # when the first record still shows its level.
    tm capture-pane -p -t vtl | grep -q "    10  Games           Chess" || fail "no deletion mark"
    tm send-keys -t vtl M-d
    poll_long "DEL Games" || fail "no deletion mark"
fi
tm send-keys -t vtl Escape
poll_long "CHOOSE A MENU TO EDIT" || fail "no utilities screen after VTLFM"
poll_until 100 eval '[ "$(records)" = $((total - 1)) ]'
[ "$(records)" = $((total - 1)) ] || fail "the editor's VTLFM did not remove the record"
[ "$(stat -c %s "$DRIVE/MAINMENU.BAK")" = $((total * 114)) ] || fail "no backup of the data file"

# F10 hands over to VTLMENU, which only reads: a second editor may start.
tm send-keys -t vtl F10
poll_long "VTLMENU" || fail "F10 did not start VTLMENU"
run_in_two "clear; VTL_DRIVE_C='$DRIVE' sh -c 'echo \$\$ > $WORK/pid2; exec $BIN/vtledit KVELDRON'; echo EN\"\"D3"
poll_two "CHOOSE A MENU TO EDIT"

# Killed outright, that editor holds nothing afterwards: VTLMENU's E starts
# the editor again in the first terminal.
kill -KILL "$(cat "$WORK/pid2")"
poll_two "END3"
tm send-keys -t vtl E
poll_long "CHOOSE A MENU TO EDIT" || fail "VTLMENU did not start the editor again"
tm capture-pane -p -t vtl | grep -qF "are in use" && fail "the killed editor still holds the folder"
leave_through_vtlctrl
stop_pane
echo "ok"
