#!/usr/bin/env bash
# The editor's helpers on the demo drive, each left and the editor found as
# it was:
#   Alt+F in Games, level 75, the real VTLTREE browser: drive C, COMM,
#   TERMINAL.EXE chosen; it lands in the current record with that level;
#   Alt+F1 programs F1 with "Music", F1 puts it into the Menu field and the
#   name survives in VTLFKEY; Esc: the pointer file lists Music;
#   Alt+H shows the help and Esc gives back the unchanged screen;
#   F2 searches drive C for COM and BAT files: the records appear under the
#   new-item name; F9 gives a shell and EXIT brings the utilities back.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

copy_demo
start_pane xterm-256color
run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' $BIN/vtledit; echo EN\"\"D"
poll_long "B>  Games" || fail "no menu list"
total=$(records)

# The file finder on record 1 of Games (Chess, record 1 of the file).
tm send-keys -t vtl B
poll_long "Flight Simulator" || fail "Games not listed"
tm send-keys -t vtl M-f
poll_long "What LEVEL do you want to assign" || fail "no level question"
tm send-keys -t vtl -l "75"
tm send-keys -t vtl Enter
poll_long "Enter the Drive you want to search" || fail "no browser"
tm send-keys -t vtl C
poll_long "Contents of Path: C:\\*.*" || fail "the browser did not open drive C"
poll_long "COMM" || fail "the root's directories not listed"
tm send-keys -t vtl Enter
poll_long "Contents of Path: C:\\COMM\\*.*" || fail "the browser did not open C:\\COMM"
poll_long "TERMINAL.EXE" || fail "COMM's files not listed"
tm send-keys -t vtl Tab Down Enter
poll_long "TERMINAL.EXE  N" || fail "the chosen file is not in the record"
poll_long "EDIT MODE" || fail "the record editor's screen did not come back"
tm capture-pane -p -t vtl | grep -q "DIRECTORIES" && fail "the browser's window stayed on the screen"
[ "$(field "$DRIVE/MAINMENU.DAT" 1 35 12)" = "TERMINAL.EXE" ] || fail "file name not stored"
[ "$(field "$DRIVE/MAINMENU.DAT" 1 47 7)" = 'C:\COMM' ] || fail "path not stored"
[ "$(field "$DRIVE/MAINMENU.DAT" 1 77 3)" = "75 " ] || fail "level not stored"
[ "$(field "$DRIVE/MAINMENU.DAT" 1 15 5)" = "Chess" ] || fail "the item name changed"

# Alt+F1 gives F1 a new name; F1 puts it into the Menu field.
tm send-keys -t vtl M-F1
tm send-keys -t vtl -l "Music          "
tm send-keys -t vtl Enter
poll_long "F1 Music" || fail "the panel does not show the new F1 name"
[ "$(dd if="$DRIVE/VTLFKEY" bs=1 count=15 2>/dev/null)" = "Music          " ] || fail "VTLFKEY not written"
tm send-keys -t vtl F1
poll_long "Music           Chess" || fail "F1 did not put the name into the record"
tm send-keys -t vtl Escape
poll_long "C>  Music" || fail "the pointer file does not list Music"

# Help and back: the utilities screen as it was.
before=$(tm capture-pane -p -t vtl)
tm send-keys -t vtl M-h
poll_long "EDIT1.HLP" || fail "no help"
tm send-keys -t vtl Escape
poll_until 300 eval '[ "$(tm capture-pane -p -t vtl)" = "$before" ]'
[ "$(tm capture-pane -p -t vtl)" = "$before" ] || fail "the screen after help is not the one before"

# F2: the automated build over drive C, COM and BAT files.
tm send-keys -t vtl F2
poll_long "What LEVEL do you want to assign" || fail "no level question for the build"
tm send-keys -t vtl Enter
poll_long "Enter the drives you want to search" || fail "no builder"
tm send-keys -t vtl C Enter
poll_long "Select Filetypes to search for" || fail "no file type question"
tm send-keys -t vtl C B Enter
poll_long "NEW█ITEM        VIEW" || fail "the found files are not listed"
[ "$(records)" = $((total + 5)) ] || fail "not five new records ($(records) - $total)"
for n in $(seq $((total + 1)) $((total + 5))); do
    [ "$(field "$DRIVE/MAINMENU.DAT" "$n" 0 15)" = $'NEW\xdbITEM       ' ] || fail "record $n not a new item"
done
tm send-keys -t vtl Escape
poll_long "MENU UTILITIES" || fail "no utilities screen after the build"

# F9: a shell, EXIT, the utilities again.
tm send-keys -t vtl F9
poll_long "Type EXIT to return to Vantrel..." || fail "no shell"
tm send-keys -t vtl -l "echo in-the-shell"
tm send-keys -t vtl Enter
poll_long "in-the-shell" || fail "the shell does not answer"
tm send-keys -t vtl -l "exit"
tm send-keys -t vtl Enter
poll_long "C>  Music" || fail "the utilities screen did not come back"
tm capture-pane -p -t vtl | grep -q "in-the-shell" && fail "the shell's lines stayed on the screen"
leave_through_vtlctrl
stop_pane
echo "ok"
