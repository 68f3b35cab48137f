#!/usr/bin/env bash
# The editor in the terminal sizes users start with. Narrower than 80
# columns only the notice shows and keys typed blind change nothing, not
# even the level keys. At 80x24 (a tmux pane, which cannot be asked for a
# 25th row) 24 rows show with an arrow towards the hidden one, and a short
# editing journey completes: a record's level changed with Shift+F7 is in
# the data file after Esc. At the end the shell's own screen comes back with
# nothing of the run on it.
# Arguments: the bin directory and the source directory.
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/tmux_support.bash"

# The level of the record whose item is $1.
level_of() {
    local n
    for n in $(seq "$(records)"); do
        if [ "$(field "$DRIVE/MAINMENU.DAT" "$n" 15 20 | sed 's/ *$//')" = "$1" ]; then
            field "$DRIVE/MAINMENU.DAT" "$n" 77 3
            return
        fi
    done
}

copy_demo
cp "$DRIVE/MAINMENU.DAT" "$WORK/before.dat"
start_pane tmux-256color
tm resize-window -t vtl -x 79 -y 24
run_in_pane "cd '$DRIVE' && VTL_DRIVE_C='$DRIVE' $BIN/vtledit; echo EN\"\"D"
poll_long "Please make the terminal at least 80 x 24" || fail "no notice at 79 columns"
# Typed blind: choose Games, set the first record's level, Enter.
tm send-keys -t vtl b
tm send-keys -t vtl S-F7
tm send-keys -t vtl Enter
sleep 1
cmp -s "$WORK/before.dat" "$DRIVE/MAINMENU.DAT" || fail "keys typed under the notice changed the data"
tm capture-pane -p -t vtl | grep -q "MENU EDITOR" && fail "a key typed under the notice acted"

# 80x24: the screen comes, 24 rows of it, the hidden row marked.
tm resize-window -t vtl -x 80 -y 24
poll_long "CHOOSE A MENU TO EDIT" || fail "no utilities screen at 80x24"
poll_long "E>  Word Processing" || fail "no menu list at 80x24"
tm capture-pane -p -t vtl | grep -q "Please make" && fail "the notice stayed at 80x24"
tm capture-pane -p -t vtl | grep -qE '(↓|↑)$' || fail "no mark for the hidden row"
cmp -s "$WORK/before.dat" "$DRIVE/MAINMENU.DAT" || fail "the data changed before any key"

tm send-keys -t vtl B
poll_long "MENU EDITOR" || fail "no record editor at 80x24"
poll_long "Chess" || fail "Games not listed"
[ "$(level_of Chess)" = "10 " ] || fail "Chess does not start at level 10"
tm send-keys -t vtl S-F7
poll_long "25  Games           Chess" || fail "Shift+F7 did not show the new level"
tm send-keys -t vtl Escape
poll_long "CHOOSE A MENU TO EDIT" || fail "Esc did not leave the record editor"
[ "$(level_of Chess)" = "25 " ] || fail "the new level is not in the data file"
leave_through_vtlctrl
# The shell's own screen is back as it was: the command line, no arrow in
# row 24, nothing of the suite's screens, no cell left in the suite's colours.
shown=$(tm capture-pane -p -t vtl)
grep -qF "/vtledit; echo" <<<"$shown" || fail "the shell's screen did not come back"
grep -qE '(↓|↑)$' <<<"$shown" && fail "the hidden row's arrow stayed"
grep -q "MENU\|VTLCTRL" <<<"$shown" && fail "the suite's screen stayed"
grep -q $'\e\\[[0-9;]*4[0-7]m' <<<"$(tm capture-pane -p -e -t vtl)" && fail "cells kept a background colour"
stop_pane
echo "ok"
